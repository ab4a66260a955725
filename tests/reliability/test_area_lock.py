"""Two LOFTWICK runs on one area, the real binary twice: the second waits for the first
(unattended up to ten minutes, then exit code 41), no name is listed twice, and the only
lock either holds is on a file of LOFTWICK's own, never on a file of the BBS."""
import glob
import os
import subprocess
import time
import unittest

from reliability_support import DIR, LISTING, Checks, Tree, command, file_names
from bbstree import BINARY, faketime_env, inode_key, locks_held
from tmux_screen import TmuxScreen

WAITING = "Another LOFTWICK is entering files into this area: waiting until it is done..."


def make_tree(pause_ms):
    """Twenty files, half of them missing; each missing one is shown `pause_ms`."""
    tree = Tree()
    lines = []
    for i in range(20):
        name = f"F{i:05d}.ZIP"
        if i % 2 == 0:
            tree.cd_file(name, 200)
        lines.append(f"{name} 01/01/94 file {i}")
    tree.listing(lines)
    tree.env["LOFTWICK_PAUSE_MS"] = str(pause_ms)
    return tree


class TwoRunsOnOneArea(Checks, unittest.TestCase):
    def start(self, tree, env=None):
        proc = subprocess.Popen(command(LISTING, "1", "2"), cwd=tree.root, env=env or tree.env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        return proc

    def wait_for_lock(self, proc, timeout=20.0):
        deadline = time.monotonic() + timeout
        while not locks_held(proc.pid):
            if proc.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("the first run never took its lock")
            time.sleep(0.01)
        return locks_held(proc.pid)

    def test_the_second_run_waits_for_the_first_and_adds_nothing_twice(self):
        tree = make_tree(pause_ms=150)
        self.addCleanup(tree.cleanup)
        first = self.start(tree)
        held = self.wait_for_lock(first)
        # The one lock is LOFTWICK's own file; none of the BBS's files is locked.
        bbs_files = [p for p in glob.glob(tree.path("**/*"), recursive=True) if os.path.isfile(p)]
        self.assertEqual(len(held), 1)
        self.assertNotIn(held[0], [inode_key(p) for p in bbs_files])
        second = self.start(tree)
        out1, err1 = first.communicate(timeout=60)
        out2, err2 = second.communicate(timeout=60)
        self.assert_ended_cleanly(first.returncode, out1, err1.decode())
        self.assert_ended_cleanly(second.returncode, out2, err2.decode())
        self.assertRegex(err2.decode(), r"loftwick: waited \d+\.\d s for another LOFTWICK "
                         r"entering files into the area of C:\\RG\\DATA\\GAMES\.dir")
        self.assertNotIn("waited", err1.decode())
        names = file_names(tree.read(DIR))
        self.assertEqual(len(names), 10)
        self.assertEqual(len(set(names)), 10, "a name listed twice")
        self.assertIn("A total of 0 files were Uploaded to Games...", out2.decode())

    def test_an_unattended_wait_ends_after_ten_minutes_with_exit_code_41(self):
        tree = make_tree(pause_ms=60000)  # the first run sits at its first missing file
        self.addCleanup(tree.cleanup)
        first = self.start(tree)
        self.wait_for_lock(first)
        # Ten minutes go by a thousand times as fast for the second run.
        second = self.start(tree, env=dict(tree.env, **faketime_env("+0 x1000")))
        out, err = second.communicate(timeout=60)
        first.kill()
        first.communicate()
        self.assertEqual(second.returncode, 41, err.decode())
        self.assertIn("another LOFTWICK held the area of", err.decode())
        self.assertIn("for 10 minutes; nothing was entered (exit code 41)", err.decode())
        self.assertIn(WAITING, out.decode())

    def test_an_interactive_run_shows_the_wait_on_the_last_row(self):
        tree = make_tree(pause_ms=60000)
        self.addCleanup(tree.cleanup)
        first = self.start(tree)
        self.wait_for_lock(first)
        env = {k: tree.env[k] for k in ("LOFTWICK_DRIVES", "LOFTWICK_PAUSE_MS", "LC_ALL", "TZ")}
        env["LOFTWICK_PAUSE_MS"] = "0"
        screen = TmuxScreen([BINARY, LISTING, "0", "2"], env=env, cwd=tree.root)
        screen.start()
        self.addCleanup(screen.kill)
        screen.wait_for("Area #")
        screen.send_text("1")
        screen.send_enter()
        grid = screen.wait_for(WAITING)
        self.assertEqual(grid.row_text(25).rstrip(), WAITING)
        first.kill()
        first.communicate()
        grid = screen.wait_for("CD Uploading is Complete,")
        self.assertNotIn(WAITING, grid.text())
        self.assertEqual(len(file_names(tree.read(DIR))), 10)


if __name__ == "__main__":
    unittest.main()
