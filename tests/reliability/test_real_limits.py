"""The real binary against the real limits of the machine: a file-size limit that cuts a
record write short (the full disk of the failure tables: error 101, and the partial
record it leaves is covered by the next append), host files that cannot be written
(read-only: never replaced by an empty file), and host files or directories that are
missing. Each case checks the exit code and report, and that no existing record changed."""
import os
import subprocess
import unittest

from reliability_support import (DIR, ENTRY_SIZE, EXTENDED, EXTENDED_SIZE, LISTING, LOG,
                                 RUNTIME_ERROR, Checks, Tree, child_setup, entry, file_names,
                                 padded, run)

OLD = entry(padded("OLD1.ZIP"), "first", tail=b"1" * 10) + entry(padded("OLD2.ZIP"), "second")
LONG = "words " * 30  # needs an extended record


class LimitRun(Checks, unittest.TestCase):
    def make_tree(self, names, descriptions=None):
        tree = Tree()
        self.addCleanup(tree.cleanup)
        for name in names:
            tree.cd_file(name, 300)
        descriptions = descriptions or ["a file"] * len(names)
        tree.listing([f"{n} 01/01/94 {d}" for n, d in zip(names, descriptions)])
        return tree

    def assert_stopped(self, code, out, err, number):
        self.assert_ended_cleanly(code, out, err, allowed=(number,))
        self.assertIsNotNone(RUNTIME_ERROR.search(out), out[-300:])
        self.assertIn("loftwick:", err)


class FileSizeLimit(LimitRun):
    def test_short_dir_write_is_101_and_the_next_run_covers_the_partial_record(self):
        tree = self.make_tree(["A.ZIP", "B.ZIP", "C.ZIP"])
        tree.write(DIR, OLD)
        limit = len(OLD) + ENTRY_SIZE + 60  # A fits, B is cut after 60 bytes
        code, out, err = run(tree, LISTING, "1", "2", preexec_fn=child_setup(limit))
        self.assert_stopped(code, out, err, 101)
        after = tree.read(DIR)
        self.assertEqual(len(after), limit)
        self.assertEqual(after[:len(OLD)], OLD)
        self.assertEqual(file_names(after), [padded(n) for n in ("OLD1.ZIP", "OLD2.ZIP", "A.ZIP")])
        # The upload line of B is in the log: it precedes the record it announces.
        self.assertIn(b'Upload "B.ZIP"', tree.read(LOG))

        code, out, err = run(tree, LISTING, "1", "2")
        self.assert_ended_cleanly(code, out, err)
        final = tree.read(DIR)
        self.assertEqual(len(final) % ENTRY_SIZE, 0)
        self.assertEqual(final[:len(OLD) + ENTRY_SIZE], after[:len(OLD) + ENTRY_SIZE])
        self.assertEqual(file_names(final),
                         [padded(n) for n in ("OLD1.ZIP", "OLD2.ZIP", "A.ZIP", "B.ZIP", "C.ZIP")])

    def test_limit_at_a_record_boundary_is_101_with_nothing_written(self):
        tree = self.make_tree(["A.ZIP", "B.ZIP"])
        tree.write(DIR, OLD)
        limit = len(OLD) + ENTRY_SIZE
        code, out, err = run(tree, LISTING, "1", "2", preexec_fn=child_setup(limit))
        self.assert_stopped(code, out, err, 101)
        self.assertEqual(len(tree.read(DIR)), limit)

    def test_short_extended_write_is_passed_over_and_its_partial_record_covered_later(self):
        tree = self.make_tree(["A.ZIP", "B.ZIP"], [LONG, LONG])
        old_extended = bytes(range(256)) * 2
        old_extended = old_extended[:EXTENDED_SIZE]
        tree.write(EXTENDED, old_extended)
        limit = EXTENDED_SIZE + 100  # every extended record is cut after 100 bytes
        code, out, err = run(tree, LISTING, "1", "2", preexec_fn=child_setup(limit))
        self.assert_ended_cleanly(code, out, err)
        self.assertEqual(file_names(tree.read(DIR)), [padded("A.ZIP"), padded("B.ZIP")])
        self.assertEqual(tree.read(EXTENDED)[:EXTENDED_SIZE], old_extended)
        self.assertEqual(len(tree.read(EXTENDED)), limit)

        tree.cd_file("C.ZIP", 10)
        tree.listing([f"C.ZIP 01/01/94 {LONG}"])
        code, out, err = run(tree, LISTING, "1", "2")
        self.assert_ended_cleanly(code, out, err)
        extended = tree.read(EXTENDED)
        self.assertEqual(len(extended), 2 * EXTENDED_SIZE)  # the partial record covered
        self.assertEqual(extended[:EXTENDED_SIZE], old_extended)
        last = tree.read(DIR)[-ENTRY_SIZE:]
        self.assertEqual(int.from_bytes(last[131:135], "little", signed=True), 1)


def make_unwritable(test, path):
    """Makes a file or directory unwritable for the program, and undoes it at cleanup.
    Root passes over permission bits, so as root the immutable attribute is used (or a
    read-only bind mount where the file system has no such attribute); the test is
    skipped where neither can be had."""
    if os.geteuid() != 0:
        mode = os.stat(path).st_mode
        os.chmod(path, mode & ~0o222)
        test.addCleanup(os.chmod, path, mode)
        return
    if subprocess.run(["chattr", "+i", path], capture_output=True).returncode == 0:
        test.addCleanup(subprocess.run, ["chattr", "-i", path], capture_output=True)
        return
    bind = subprocess.run(["mount", "--bind", path, path], capture_output=True)
    if bind.returncode == 0:
        test.addCleanup(subprocess.run, ["umount", path], capture_output=True)
        if subprocess.run(["mount", "-o", "remount,ro,bind", path],
                          capture_output=True).returncode == 0:
            return
    test.skipTest("running as root, and neither chattr +i nor a read-only bind mount is "
                  "possible here: no way to make a file unwritable")


class UnwritableFiles(LimitRun):
    def test_read_only_dir_file_is_never_replaced(self):
        tree = self.make_tree(["A.ZIP"])
        tree.write(DIR, OLD)
        make_unwritable(self, tree.path(DIR))
        code, out, err = run(tree, LISTING, "1", "2")
        self.assert_stopped(code, out, err, 5)
        self.assertEqual(tree.read(DIR), OLD)

    def test_read_only_extended_dat_stops_before_the_entry_that_needs_it(self):
        tree = self.make_tree(["A.ZIP", "B.ZIP"], ["short", LONG])
        tree.write(DIR, OLD)
        tree.write(EXTENDED, b"E" * EXTENDED_SIZE)
        make_unwritable(self, tree.path(EXTENDED))
        code, out, err = run(tree, LISTING, "1", "2")
        self.assert_stopped(code, out, err, 5)
        self.assertEqual(tree.read(EXTENDED), b"E" * EXTENDED_SIZE)
        dir_after = tree.read(DIR)
        self.assert_append_only(OLD, dir_after, ENTRY_SIZE, ".dir file")
        self.assertEqual(file_names(dir_after)[2:], [padded("A.ZIP")])

    def test_read_only_sysop_log_stops_before_any_entry(self):
        tree = self.make_tree(["A.ZIP"])
        tree.write(DIR, OLD)
        make_unwritable(self, tree.path(LOG))
        code, out, err = run(tree, LISTING, "1", "2")
        self.assert_stopped(code, out, err, 5)
        self.assertEqual(tree.read(DIR), OLD)

    def test_dir_file_in_an_unwritable_directory_is_written_in_place(self):
        tree = self.make_tree(["A.ZIP"])
        tree.write(DIR, OLD)
        make_unwritable(self, tree.path("c/RG/DATA"))
        code, out, err = run(tree, LISTING, "1", "2")
        self.assert_ended_cleanly(code, out, err)
        self.assertEqual(file_names(tree.read(DIR))[2:], [padded("A.ZIP")])

    def test_missing_dir_file_that_cannot_be_created(self):
        tree = self.make_tree(["A.ZIP"])
        make_unwritable(self, tree.path("c/RG/DATA"))
        code, out, err = run(tree, LISTING, "1", "2")
        self.assert_stopped(code, out, err, 5)
        self.assertFalse(tree.exists(DIR))


class MissingFiles(LimitRun):
    CASES = [
        # (what is removed, exit code)
        ("loftwick.cfg", 2),
        ("c/RG/RENEGADE.DAT", 2),
        ("c/RG/DATA/USERS.DAT", 2),
        ("c/RG/DATA/FBASES.DAT", 2),
        ("c/RG/LOGS/SYSOP.LOG", 2),
        ("c/RG/DATA", 3),
        ("c/RG/LOGS", 3),
    ]

    def test_each_missing_file_is_its_runtime_error(self):
        for relative, number in self.CASES:
            with self.subTest(relative):
                tree = self.make_tree(["A.ZIP"])
                path = tree.path(relative)
                if os.path.isdir(path):
                    subprocess.run(["rm", "-rf", path], check=True)
                else:
                    os.remove(path)
                code, out, err = run(tree, LISTING, "1", "2")
                self.assert_stopped(code, out, err, number)
                if tree.exists(DIR):
                    self.assertEqual(file_names(tree.read(DIR)), [])

    def test_missing_listing_ends_unattended_with_0_and_adds_nothing(self):
        tree = self.make_tree(["A.ZIP"])
        tree.write(DIR, OLD)
        code, out, err = run(tree, "D:\\FILES\\NOPE.BBS", "1", "2")
        self.assert_ended_cleanly(code, out, err)
        self.assertIn("DOES NOT exist!!!", out.decode())
        self.assertEqual(tree.read(DIR), OLD)
        self.assertEqual(tree.read(LOG), b"")


if __name__ == "__main__":
    unittest.main()
