"""The area's .dir file and extended.dat replaced under a running LOFTWICK, the real binary
unattended at a slowed pace: `cp X X.TMP && mv X.TMP X` once mid-run, or a delete and the
restore of the copy a moment later. Afterwards every file of the run has exactly one
record in the .dir file the path names, sysop.log holds one upload line per record, and
every long-description pointer leads to that file's own text."""
import os
import shutil
import struct
import subprocess
import threading
import time
import unittest

from reliability_support import (DIR, ENTRY_SIZE, EXTENDED, EXTENDED_SIZE, LISTING, LOG, Checks,
                                 Tree, command, file_names, records)

FILES = 10
# The pause after each missing file: the run appends one record after each, so a record
# landing leaves this long before the next one to replace the file in.
PAUSE_MS = 300
EXTENDED_INDEX = 131  # the .dir record's ExtendedIndex, a signed 32-bit number


def make_tree():
    """FILES files, each followed in the listing by a missing one, each with a long
    description whose later lines name its file."""
    tree = Tree()
    lines = []
    for i in range(FILES):
        name = f"R{i:05d}.ZIP"
        tree.cd_file(name, 300)
        lines.append(f"{name} 01/01/94 The first line of the description of this file, "
                     f"and then the long text of {name} itself")
        lines.append(f"M{i:05d}.ZIP 01/01/94 not on the disc")
    tree.listing(lines)
    tree.write(EXTENDED, b"")
    tree.env["LOFTWICK_PAUSE_MS"] = str(PAUSE_MS)
    return tree


def replace_by_copy(path):
    shutil.copyfile(path, path + ".TMP")
    os.rename(path + ".TMP", path)


def delete_and_restore(path, gone_s=0.5):
    shutil.copyfile(path, path + ".BAK")
    os.remove(path)
    time.sleep(gone_s)
    os.rename(path + ".BAK", path)


def record_count(path):
    try:
        return os.path.getsize(path) // ENTRY_SIZE
    except FileNotFoundError:
        return 0


class ReplacedDuringARun(Checks, unittest.TestCase):
    def run_replacing(self, tree, target, action, after_records=4):
        """Runs the binary; once the .dir file holds `after_records` records, `action`
        is done to `target` (a path of the tree) once."""
        proc = subprocess.Popen(command(LISTING, "1", "2"), cwd=tree.root, env=tree.env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        done = threading.Event()

        def replacer():
            while record_count(tree.path(DIR)) < after_records and proc.poll() is None:
                time.sleep(0.002)
            if proc.poll() is None:
                action(tree.path(target))
                done.set()

        thread = threading.Thread(target=replacer)
        thread.start()
        out, err = proc.communicate(timeout=120)
        thread.join()
        self.assertTrue(done.is_set(), "the run ended before the file was replaced")
        err = err.decode("utf-8", "replace")
        self.assert_ended_cleanly(proc.returncode, out, err)
        return out, err

    def assert_every_file_once(self, tree):
        names = file_names(tree.read(DIR))
        expected = [f"R{i:05d}  .ZIP" for i in range(FILES)]  # the padded form
        self.assertEqual(sorted(names), expected, "records lost or listed twice")
        uploads = tree.read(LOG).count(b"Upload \"")
        self.assertEqual(uploads, len(names), "sysop.log upload lines and records differ")

    def assert_no_dangling_pointer(self, tree):
        extended = records(tree.read(EXTENDED), EXTENDED_SIZE)
        for record in records(tree.read(DIR), ENTRY_SIZE):
            name = record[1:1 + record[0]].decode("cp437")
            (index,) = struct.unpack_from("<i", record, EXTENDED_INDEX)
            self.assertGreaterEqual(index, 0, f"{name} lost its long description")
            self.assertLess(index, len(extended), f"{name} points past extended.dat")
            self.assertIn(name.replace(" ", "").encode(), extended[index],
                          f"{name} shows another file's long description")

    def test_a_dir_file_replaced_by_a_copy(self):
        tree = make_tree()
        self.addCleanup(tree.cleanup)
        _, err = self.run_replacing(tree, DIR, replace_by_copy)
        self.assert_every_file_once(tree)
        self.assert_no_dangling_pointer(tree)
        self.assertRegex(err, r"loftwick: C:\\RG\\DATA\\GAMES\.dir was replaced during the run "
                         r"\(another file stands at its path\): opened again")

    def test_a_dir_file_deleted_and_restored(self):
        tree = make_tree()
        self.addCleanup(tree.cleanup)
        _, err = self.run_replacing(tree, DIR, delete_and_restore)
        self.assert_every_file_once(tree)
        self.assert_no_dangling_pointer(tree)
        self.assertIn("GAMES.dir was replaced during the run", err)
        self.assertNotIn("made anew", err)

    def test_a_dir_file_restored_from_a_backup_older_than_the_run(self):
        """The records the run had appended before the restore are not in the backup: the
        read-back of the run's records finds them gone and appends them again."""
        tree = make_tree()
        self.addCleanup(tree.cleanup)
        backup = tree.read(DIR) if tree.exists(DIR) else b""

        def restore_old(path):
            os.remove(path)
            time.sleep(0.3)
            with open(path, "wb") as restored:
                restored.write(backup)

        _, err = self.run_replacing(tree, DIR, restore_old)
        self.assert_every_file_once(tree)
        self.assert_no_dangling_pointer(tree)
        self.assertIn("GAMES.dir was replaced during the run", err)
        self.assertEqual(err.count("appended again"), 4, err)

    def test_the_area_lock_follows_the_replaced_dir_file(self):
        """A second run that starts on the file that replaced the first run's .dir file
        holds the lock of the new file: the first, once it opens the new file, waits for
        it instead of entering the same names beside it."""
        tree = make_tree()
        self.addCleanup(tree.cleanup)
        second = []

        def replace_and_start_another(path):
            replace_by_copy(path)
            second.append(subprocess.Popen(command(LISTING, "1", "2"), cwd=tree.root,
                                           env=tree.env, stdin=subprocess.DEVNULL,
                                           stdout=subprocess.PIPE, stderr=subprocess.PIPE))

        _, err = self.run_replacing(tree, DIR, replace_and_start_another)
        out2, err2 = second[0].communicate(timeout=120)
        self.assert_ended_cleanly(second[0].returncode, out2, err2.decode())
        self.assert_every_file_once(tree)
        self.assertNotIn("waited", err2.decode())
        self.assertRegex(err, r"loftwick: waited \d+\.\d s for another LOFTWICK entering files "
                         r"into the area of C:\\RG\\DATA\\GAMES\.dir")

    def test_the_data_directory_moved_away_and_a_copy_put_in_its_place(self):
        """`mv DATA DATA.OLD && cp -a DATA.OLD DATA`: neither open file is renamed over or
        removed, yet both paths name other files now, which the records and the texts that
        follow must go into."""
        tree = make_tree()
        self.addCleanup(tree.cleanup)

        def move_and_copy_back(path):
            data = os.path.dirname(path)
            os.rename(data, data + ".OLD")
            shutil.copytree(data + ".OLD", data)

        _, err = self.run_replacing(tree, DIR, move_and_copy_back)
        self.assert_every_file_once(tree)
        self.assert_no_dangling_pointer(tree)
        self.assertIn("GAMES.dir was replaced during the run", err)
        self.assertIn("EXTENDED.DAT WAS REPLACED DURING THE RUN", err.upper())

    def test_extended_dat_replaced_by_a_copy_and_deleted_and_restored(self):
        for action in (replace_by_copy, delete_and_restore):
            with self.subTest(action=action.__name__):
                tree = make_tree()
                self.addCleanup(tree.cleanup)
                _, err = self.run_replacing(tree, EXTENDED, action)
                self.assert_every_file_once(tree)
                self.assert_no_dangling_pointer(tree)
                self.assertIn("EXTENDED.DAT WAS REPLACED DURING THE RUN", err.upper())


if __name__ == "__main__":
    unittest.main()
