"""Ctrl-C, SIGTERM and SIGHUP in the middle of an upload run of the real binary, in a real
terminal (tmux) and without one: the program ends soon after (255 for the break, 128 + the
signal's number for the other two), gives the terminal back as it found it, and leaves
every record whole, the ones that were there unchanged."""
import os
import re
import signal
import subprocess
import time
import unittest

from reliability_support import (BINARY, DIR, ENTRY_SIZE, LISTING, Checks, Tree, command,
                                 entry, padded)
from tmux_screen import TmuxScreen

OLD = entry(padded("OLD.ZIP"), "there before")
ENDS = [("SIGINT", signal.SIGINT, 255), ("SIGTERM", signal.SIGTERM, 143),
        ("SIGHUP", signal.SIGHUP, 129)]
# stty -a names a setting that is off with a "-" in front of it.
TERMINAL_RESTORED = [re.compile(r"(?<![-\w])icanon\b"), re.compile(r"(?<![-\w])echo\b")]


def make_tree():
    """A run that takes seconds: every other listed file is missing, and each missing one
    is shown for 100 ms."""
    tree = Tree()
    lines = []
    for i in range(100):
        name = f"F{i:05d}.ZIP"
        if i % 2 == 0:
            tree.cd_file(name, 200)
        lines.append(f"{name} 01/01/94 file {i}")
    tree.listing(lines)
    tree.write(DIR, OLD)
    tree.env["LOFTWICK_PAUSE_MS"] = "100"
    return tree


def wait_for_records(tree, count, timeout=10.0):
    deadline = time.monotonic() + timeout
    while os.path.getsize(tree.path(DIR)) < (1 + count) * ENTRY_SIZE:
        if time.monotonic() > deadline:
            raise AssertionError("the run added no record")
        time.sleep(0.01)


def descendant_running(pid, binary):
    """The process below `pid` that runs `binary`."""
    target = os.path.realpath(binary)
    todo = [pid]
    while todo:
        current = todo.pop()
        try:
            if os.path.realpath(f"/proc/{current}/exe") == target:
                return current
            with open(f"/proc/{current}/task/{current}/children") as children:
                todo += [int(c) for c in children.read().split()]
        except OSError:
            continue
    return None


class InterruptedRun(Checks, unittest.TestCase):
    def check_records(self, tree):
        after = tree.read(DIR)
        self.assert_append_only(OLD, after, ENTRY_SIZE, ".dir file")
        self.assertGreater(len(after), len(OLD))


class WithoutTerminal(InterruptedRun):
    def test_each_signal_ends_the_run_with_its_code(self):
        for name, number, expected in ENDS:
            with self.subTest(name):
                tree = make_tree()
                self.addCleanup(tree.cleanup)
                proc = subprocess.Popen(command(LISTING, "1", "2"), cwd=tree.root, env=tree.env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
                wait_for_records(tree, 1)
                proc.send_signal(number)
                start = time.monotonic()
                out, err = proc.communicate(timeout=10)
                self.assertLess(time.monotonic() - start, 3, "the program did not end soon")
                self.assert_ended_cleanly(proc.returncode, out, err.decode(), (expected,))
                self.assert_transcript_clean(out)
                if number == signal.SIGINT:
                    self.assertIn("^C", out.decode())
                self.check_records(tree)


def wait_blocked_in_write(pid, timeout=10.0):
    """Waits until the process sleeps in a write system call (number 1 on x86-64 and on
    aarch64 it is 64)."""
    write_calls = {"1", "64"}
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        with open(f"/proc/{pid}/stat") as stat:
            state = stat.read().rsplit(")", 1)[1].split()[0]
        with open(f"/proc/{pid}/syscall") as call:
            number = call.read().split()[0]
        if state == "S" and number in write_calls:
            return
        time.sleep(0.01)
    raise AssertionError("the program never waited in a write")


class BlockedOutput(InterruptedRun):
    """Standard output a pipe nobody reads: the transcript fills it and the program waits
    in its write. SIGTERM and SIGINT must end it at once all the same."""

    # The run ends within this long after the signal. It takes a few milliseconds; a run
    # that waited on in its write would wait for ever, as nobody reads the pipe. The bound
    # leaves room for a sanitizer build on a loaded machine, where 0.1 s was once missed.
    BOUND_S = 2

    def test_signals_end_a_run_waiting_on_its_output(self):
        for name, number, expected in ENDS[:2]:
            with self.subTest(name):
                tree = make_tree()
                self.addCleanup(tree.cleanup)
                # Far more transcript than a pipe holds: 4,000 missing files, no pause.
                tree.listing([f"N{i:06d}.ZIP 01/01/94 not there {i}" for i in range(4000)])
                tree.env["LOFTWICK_PAUSE_MS"] = "0"
                read_end, write_end = os.pipe()
                self.addCleanup(os.close, read_end)
                err_path = tree.path("stderr.txt")
                with open(err_path, "wb") as err_file:
                    proc = subprocess.Popen(command(LISTING, "1", "2"), cwd=tree.root,
                                            env=tree.env, stdin=subprocess.DEVNULL,
                                            stdout=write_end, stderr=err_file)
                os.close(write_end)
                self.addCleanup(lambda: proc.poll() is None and proc.kill())
                wait_blocked_in_write(proc.pid)
                start = time.monotonic()
                proc.send_signal(number)
                code = proc.wait(timeout=10)
                took = time.monotonic() - start
                self.assertLess(took, self.BOUND_S, f"{name}: the end took {took:.3f} s")
                with open(err_path) as err_file:
                    self.assert_ended_cleanly(code, b"", err_file.read(), (expected,))


class InTerminal(InterruptedRun):
    """The program runs under a shell in a tmux pane; after it ends the shell prints its
    exit code and the terminal settings."""

    def start(self, tree):
        script = ('trap "" INT; "$@"; echo "exit=$?"; stty -a; echo SETTINGS-END; sleep 60')
        env = {k: tree.env[k] for k in ("LOFTWICK_DRIVES", "LOFTWICK_PAUSE_MS", "LC_ALL", "TZ")}
        screen = TmuxScreen(["sh", "-c", script, "sh", BINARY, LISTING, "1", "2"], width=80,
                            height=60, env=env, cwd=tree.root)
        screen.start()
        self.addCleanup(screen.kill)
        return screen

    def test_each_end_restores_the_terminal(self):
        for name, number, expected in ENDS:
            with self.subTest(name):
                tree = make_tree()
                self.addCleanup(tree.cleanup)
                screen = self.start(tree)
                screen.wait_for("Found ")
                wait_for_records(tree, 1)
                if number == signal.SIGINT:
                    screen.send_ctrl_c()  # the keyboard break, as the terminal sends it
                else:
                    pane = int(screen._display("#{pane_pid}"))
                    pid = descendant_running(pane, BINARY)
                    self.assertIsNotNone(pid)
                    os.kill(pid, number)
                grid = screen.wait_for("SETTINGS-END", timeout=10)
                text = grid.text()
                self.assertIn(f"exit={expected}", text)
                settings = text[text.index(f"exit={expected}"):]
                for setting in TERMINAL_RESTORED:
                    self.assertRegex(settings, setting)
                if number == signal.SIGINT:
                    self.assertIn("^C", text)
                self.check_records(tree)
                screen.kill()


if __name__ == "__main__":
    unittest.main()
