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
                                 padded, records, run)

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
        # Neither record points at the partial record: the next one written lands there.
        self.assertEqual(extended_indexes(tree.read(DIR)), [-1, -1])
        self.assertIn("could not take 2 long descriptions", err)
        self.assertIn("A.ZIP B.ZIP", err)

        tree.cd_file("C.ZIP", 10)
        tree.listing([f"C.ZIP 01/01/94 {LONG}"])
        code, out, err = run(tree, LISTING, "1", "2")
        self.assert_ended_cleanly(code, out, err)
        extended = tree.read(EXTENDED)
        self.assertEqual(len(extended), 2 * EXTENDED_SIZE)  # the partial record covered
        self.assertEqual(extended[:EXTENDED_SIZE], old_extended)
        self.assertEqual(extended_indexes(tree.read(DIR)), [-1, -1, 1])

    def test_a_full_sysop_log_is_told_on_standard_error(self):
        tree = self.make_tree(["A.ZIP", "B.ZIP"])
        tree.write(DIR, OLD)
        tree.write(LOG, b"x" * 5000)
        # Room for the records (the .dir file is small); none for a line of the log.
        limit = 5000
        code, out, err = run(tree, LISTING, "1", "2", preexec_fn=child_setup(limit))
        self.assert_ended_cleanly(code, out, err)
        self.assertEqual(file_names(tree.read(DIR))[2:], [padded("A.ZIP"), padded("B.ZIP")])
        self.assertEqual(tree.read(LOG), b"x" * 5000)
        # The two header lines, the two upload lines and the summary line.
        self.assertIn("sysop.log could not take 5 lines", err)


def extended_indexes(dir_bytes):
    """The ExtendedIndex of every whole record of a .dir file."""
    return [int.from_bytes(r[131:135], "little", signed=True) for r in records(dir_bytes,
                                                                             ENTRY_SIZE)]


class SmallDisk(LimitRun):
    """The BBS's data directory on a real file system of 200 KiB that fills up while a
    run adds files: extended.dat cannot take another record (it would need a new page)
    while the .dir file's page still has room. Needs root, to mount the file system."""

    def mount_small_data_directory(self, tree):
        data = tree.path("c/RG/DATA")
        kept = {name: tree.read("c/RG/DATA/" + name) for name in os.listdir(data)}
        result = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=200k", "tmpfs", data],
                                capture_output=True)
        if result.returncode != 0:
            self.skipTest("cannot mount a small file system here: "
                          + result.stderr.decode(errors="replace").strip())
        self.addCleanup(subprocess.run, ["umount", "-l", data], capture_output=True)
        for name, data_bytes in kept.items():
            tree.write("c/RG/DATA/" + name, data_bytes)
        return data

    def fill(self, directory):
        """Fills the file system to its last byte with a file of its own."""
        filler = os.path.join(directory, "FILLER")
        fd = os.open(filler, os.O_WRONLY | os.O_CREAT, 0o644)
        try:
            for size in (4096, 1):
                try:
                    while os.write(fd, b"f" * size) == size:
                        pass
                except OSError:
                    pass
        finally:
            os.close(fd)
        return filler

    def test_a_full_disk_loses_long_descriptions_without_cross_linking_them(self):
        names = ["ONE.ZIP", "TWO.ZIP", "THREE.ZIP"]
        tree = self.make_tree(names, [LONG] * 3)
        tree.write(DIR, OLD)
        data = self.mount_small_data_directory(tree)
        # Eight records: the page they are on has room for less than a ninth.
        old_extended = b"".join(bytes([n]) * EXTENDED_SIZE for n in range(8))
        tree.write(EXTENDED, old_extended)
        filler = self.fill(data)
        code, out, err = run(tree, LISTING, "1", "2")
        self.assert_ended_cleanly(code, out, err)
        self.assertEqual(file_names(tree.read(DIR))[2:], [padded(n) for n in names])
        self.assertEqual(extended_indexes(tree.read(DIR))[2:], [-1, -1, -1])
        self.assertEqual(tree.read(EXTENDED)[:len(old_extended)], old_extended)
        self.assertIn("could not take 3 long descriptions", err)
        self.assertIn("ONE.ZIP TWO.ZIP THREE.ZIP", err)

        os.unlink(filler)
        tree.cd_file("FOUR.ZIP", 10)
        tree.listing([f"FOUR.ZIP 01/01/94 {LONG}"])
        code, out, err = run(tree, LISTING, "1", "2")
        self.assert_ended_cleanly(code, out, err)
        indexes = extended_indexes(tree.read(DIR))
        self.assertEqual(indexes[2:], [-1, -1, -1, 8])  # the partial record covered
        extended = tree.read(EXTENDED)
        self.assertEqual(len(extended), 9 * EXTENDED_SIZE)
        self.assertEqual(extended[:len(old_extended)], old_extended)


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
