"""The real binary beside a BBS that appends to the same .dir file: while an unattended run
adds files, another process appends records of its own in a loop, each whole record in one
write to the end of the file (O_APPEND), as the BBS does for an upload. Afterwards every
record of either writer is whole and there exactly once, LOFTWICK's records landed after
the records that stood before them, and a file the other process listed during the run is
seen as already listed when the listing reaches it."""
import os
import struct
import threading
import time
import unittest

from reliability_support import (DIR, ENTRY_SIZE, LISTING, LOG, Checks, Tree, entry,
                                 file_names, padded, records, run)

RUNS = int(os.environ.get("LOFTWICK_CONCURRENCY_RUNS", "12"))
ENTRIES = 400
# The most records the other process appends in one run: every one of them makes LOFTWICK
# read the file again at its next check, so a writer without end beside a slow (sanitizer)
# build would grow the file faster than it is read.
MOST_APPENDED = 20000
LATE = "LATE.ZIP"  # listed last; the other process lists it while the run goes on


def bbs_record(number):
    """A record of the other process, numbered in its description so that a lost or
    torn one is found."""
    return entry(padded(f"B{number:07d}"[:8] + ".BBS"), f"bbs record {number:07d}",
                 tail=struct.pack("<I", number) + b"BBSBBS")


class Appender(threading.Thread):
    """Appends records to the .dir file until told to stop (at most MOST_APPENDED),
    `pause` seconds apart. The first one lists LATE.ZIP, once LOFTWICK has begun its run
    (its log header is there)."""

    def __init__(self, tree, pause):
        super().__init__(daemon=True)
        self.tree = tree
        self.pause = pause
        self.stop = threading.Event()
        self.written = 0
        self.late_listed = False

    def run(self):
        log = self.tree.path(LOG)
        while os.path.getsize(log) == 0 and not self.stop.is_set():
            time.sleep(0.0005)
        fd = os.open(self.tree.path(DIR), os.O_WRONLY | os.O_APPEND)
        try:
            assert os.write(fd, entry(padded(LATE), "listed by the BBS")) == ENTRY_SIZE
            self.late_listed = True
            while not self.stop.is_set() and self.written < MOST_APPENDED:
                assert os.write(fd, bbs_record(self.written)) == ENTRY_SIZE
                self.written += 1
                if self.pause:
                    time.sleep(self.pause)
        finally:
            os.close(fd)


def make_tree():
    """ENTRIES files to add and LATE.ZIP after them. The listing begins with a file that is
    missing, shown for 100 ms, so that the other process has listed LATE.ZIP long before
    the run reaches it however slow the machine."""
    tree = Tree()
    names = [f"F{i:05d}.ZIP" for i in range(ENTRIES)]
    for name in names + [LATE]:
        tree.cd_file(name, 200)
    tree.listing(["MISSING.ZIP 01/01/94 not on the CD"] + [f"{n} 01/01/94 a file" for n in names]
                 + [f"{LATE} 01/01/94 late"])
    tree.env["LOFTWICK_PAUSE_MS"] = "100"
    then = time.time() - 3600
    for directory, _, _ in os.walk(tree.root):
        os.utime(directory, (then, then))
    tree.write(DIR, OLD)
    return tree


OLD = entry(padded("OLD.ZIP"), "there before")


class Run:
    """One unattended run with the other process appending beside it."""

    def __init__(self, pause):
        self.pause = pause
        tree = make_tree()
        try:
            appender = Appender(tree, pause)
            appender.start()
            try:
                self.code, self.out, self.err = run(tree, LISTING, "1", "2", timeout=120)
            finally:
                appender.stop.set()
                appender.join()
            self.late_listed = appender.late_listed
            self.written = appender.written
            self.dir = tree.read(DIR)
        finally:
            tree.cleanup()

    def split(self):
        """The records after OLD: LOFTWICK's names, the other process's records, and how
        many LATE.ZIP records there are."""
        ours, theirs, late = [], [], 0
        for record in records(self.dir, ENTRY_SIZE)[1:]:
            name = record[1:1 + min(record[0], 12)].decode("cp437")
            if name.endswith(".BBS"):
                theirs.append(record)
            elif name == padded(LATE):
                late += 1
            else:
                ours.append(name)
        return ours, theirs, late


class RewriteAndAppend(threading.Thread):
    """Once the run has appended its first record (the .dir file holds three), rewrites
    record 0 in place with the name `name` and then appends one record, the BBS's way: at
    the size, without O_APPEND. The run is then in the pause of a missing file."""

    def __init__(self, tree, name):
        super().__init__(daemon=True)
        self.tree, self.name = tree, name
        self.done = threading.Event()
        self.stop = threading.Event()

    def run(self):
        path = self.tree.path(DIR)
        while os.path.getsize(path) < 3 * ENTRY_SIZE and not self.stop.is_set():
            time.sleep(0.001)
        if self.stop.is_set():
            return
        fd = os.open(path, os.O_WRONLY)
        try:
            os.pwrite(fd, entry(padded(self.name), "renamed by the sysop"), 0)
            time.sleep(0.2)
            os.pwrite(fd, entry(padded("NEW.ZIP"), "uploaded meanwhile"), os.fstat(fd).st_size)
        finally:
            os.close(fd)
        self.done.set()


class RewrittenWhileTheFileGrows(Checks, unittest.TestCase):
    """A record another program rewrites in place while the file also grows, between two
    entries of a run: the entry after it is decided as a scan from record 0 would decide
    it. A.ZIP is added, M1.ZIP is missing (3 s shown), then OLD.ZIP's record 0 becomes
    X.ZIP and one record is appended; the third entry is X.ZIP or OLD.ZIP."""

    def run_with_third_entry(self, third):
        tree = Tree()
        try:
            for name in ("A.ZIP", "X.ZIP", "OLD.ZIP"):
                tree.cd_file(name, 300)
            tree.listing([f"{n} 01/01/94 a file" for n in ("A.ZIP", "M1.ZIP", third)])
            tree.write(DIR, entry(padded("OLD.ZIP"), "old") + entry(padded("KEEP.ZIP"), "kept"))
            tree.env["LOFTWICK_PAUSE_MS"] = "3000"
            other = RewriteAndAppend(tree, "X.ZIP")
            other.start()
            try:
                code, out, err = run(tree, LISTING, "1", "2", timeout=60)
            finally:
                other.stop.set()
                other.join()
            self.assert_ended_cleanly(code, out, err)
            self.assertTrue(other.done.is_set(), "the other program did not get to write")
            return out.decode(), file_names(tree.read(DIR))
        finally:
            tree.cleanup()

    def test_a_name_a_record_now_holds_is_not_added_again(self):
        out, names = self.run_with_third_entry("X.ZIP")
        self.assertIn("X.ZIP already exists in", out)
        self.assertEqual(names, [padded(n) for n in ("X.ZIP", "KEEP.ZIP", "A.ZIP", "NEW.ZIP")])

    def test_a_name_no_record_holds_any_more_is_added(self):
        out, names = self.run_with_third_entry("OLD.ZIP")
        self.assertNotIn("OLD.ZIP already exists", out)
        self.assertEqual(names, [padded(n) for n in ("X.ZIP", "KEEP.ZIP", "A.ZIP", "NEW.ZIP",
                                                     "OLD.ZIP")])


class BesideTheBbs(Checks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.runs = [Run((0, 0.0001, 0.001)[n % 3]) for n in range(RUNS)]
        print(f"\nconcurrency: {len(cls.runs)} runs beside an appending process, "
              f"{sum(r.written for r in cls.runs)} records appended by it")

    def test_our_records_are_whole_and_a_name_listed_meanwhile_is_seen(self):
        for number, result in enumerate(self.runs):
            with self.subTest(run=number, pause=result.pause):
                self.assert_ended_cleanly(result.code, result.out, result.err)
                self.assertTrue(result.late_listed)
                self.assertEqual(len(result.dir) % ENTRY_SIZE, 0, "a partial record")
                self.assertEqual(result.dir[:ENTRY_SIZE], OLD)
                ours, _, late = result.split()
                self.assertIn(f"{LATE} already exists in", result.out.decode())
                self.assertEqual(late, 1, "LATE.ZIP was added although the BBS had listed it")
                self.assertEqual(ours, [padded(f"F{i:05d}.ZIP") for i in range(ENTRIES)])

    def test_no_record_of_the_other_process_is_lost_or_torn(self):
        for number, result in enumerate(self.runs):
            _, theirs, _ = result.split()
            self.assertEqual(theirs, [bbs_record(n) for n in range(result.written)],
                             f"run {number}: a record of the other process was lost or torn")


if __name__ == "__main__":
    unittest.main()
