"""The real binary beside a BBS that appends to the same .dir file: while an unattended run
adds files, another process appends records of its own in a loop, as the BBS does for an
upload: each whole record in one write to the end of the file (O_APPEND), or the DOS way, as
a BBS under DOSBox or DOSEMU writes (the file's size taken, then a write there, its long
description first to extended.dat the same way). The DOS way covers a record LOFTWICK
appends between the two, which LOFTWICK must notice and append again (its long description
too). Afterwards every record of either writer is whole and there exactly once, each points
at its own long description, LOFTWICK's records landed after the records that stood before
them, and a file the other process listed during the run is seen as already listed when the
listing reaches it."""
import json
import os
import re
import struct
import threading
import time
import unittest

from bbs_records import extended
from reliability_support import (DIR, ENTRY_SIZE, EXTENDED, EXTENDED_SIZE, LISTING, LOG, Checks,
                                 Tree, entry, file_names, padded, records, run)

RUNS = int(os.environ.get("LOFTWICK_CONCURRENCY_RUNS", "12"))
DOS_RUNS = int(os.environ.get("LOFTWICK_DOS_WRITER_RUNS", "6"))
ENTRIES = 400
# The most records the other process appends in one run: every one of them makes LOFTWICK
# read the file again at its next check, so a writer without end beside a slow (sanitizer)
# build would grow the file faster than it is read.
MOST_APPENDED = 20000
LATE = "LATE.ZIP"  # listed last; the other process lists it while the run goes on


def bbs_record(number, ext_index=-1):
    """A record of the other process, numbered in its description so that a lost or
    torn one is found."""
    return entry(padded(f"B{number:07d}"[:8] + ".BBS"), f"bbs record {number:07d}",
                 ext_index=ext_index, tail=struct.pack("<I", number) + b"BBSBBS")


def bbs_text(number):
    return extended([f"bbs text {number:07d}"])


def our_description(name):
    """Long enough for extended.dat, ending in the file's name so that its text is known."""
    return f"a file of the collection with a description that goes on to name it: {name}"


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


class DosAppender(Appender):
    """Appends records the DOS way until told to stop (at most MOST_APPENDED), `pause`
    seconds apart: each a long description in extended.dat, then the record pointing at
    it, each at the size the file had a moment before (no O_APPEND). The first one lists
    LATE.ZIP, once LOFTWICK has begun its run."""

    @staticmethod
    def append(fd, data):
        """The DOS way, as a record file's append (Seek(F, FileSize(F)); Write): the size in
        whole records, a seek there, the write; returns where it went. (A look at the size
        while another write crosses a page may see only its first part: the whole records
        are what a record file counts.)"""
        at = os.fstat(fd).st_size // len(data) * len(data)
        os.lseek(fd, at, os.SEEK_SET)
        assert os.write(fd, data) == len(data)
        return at

    def run(self):
        log = self.tree.path(LOG)
        while os.path.getsize(log) == 0 and not self.stop.is_set():
            time.sleep(0.0005)
        fd = os.open(self.tree.path(DIR), os.O_WRONLY)
        ext = os.open(self.tree.path(EXTENDED), os.O_WRONLY)
        try:
            self.append(fd, entry(padded(LATE), "listed by the BBS"))
            self.late_listed = True
            while not self.stop.is_set() and self.written < MOST_APPENDED:
                slot = self.append(ext, bbs_text(self.written)) // EXTENDED_SIZE
                self.append(fd, bbs_record(self.written, slot))
                self.written += 1
                if self.pause:
                    time.sleep(self.pause)
        finally:
            os.close(ext)
            os.close(fd)


def make_tree(long_descriptions=False):
    """ENTRIES files to add and LATE.ZIP after them. The listing begins with a file that is
    missing, shown for 100 ms, so that the other process has listed LATE.ZIP long before
    the run reaches it however slow the machine."""
    tree = Tree()
    names = [f"F{i:05d}.ZIP" for i in range(ENTRIES)]
    for name in names + [LATE]:
        tree.cd_file(name, 200)
    described = [our_description(n) if long_descriptions else "a file" for n in names]
    tree.listing(["MISSING.ZIP 01/01/94 not on the CD"]
                 + [f"{n} 01/01/94 {d}" for n, d in zip(names, described)]
                 + [f"{LATE} 01/01/94 late"])
    tree.env["LOFTWICK_PAUSE_MS"] = "100"
    then = time.time() - 3600
    for directory, _, _ in os.walk(tree.root):
        os.utime(directory, (then, then))
    tree.write(DIR, OLD)
    tree.write(EXTENDED, b"")
    return tree


OLD = entry(padded("OLD.ZIP"), "there before")


class Run:
    """One unattended run with the other process appending beside it, at the end
    (O_APPEND) or the DOS way."""

    def __init__(self, pause, dos_way=False):
        self.pause = pause
        self.dos_way = dos_way
        tree = make_tree(long_descriptions=dos_way)
        try:
            appender = (DosAppender if dos_way else Appender)(tree, pause)
            appender.start()
            report = ["--report", tree.path("report.json")] if dos_way else []
            try:
                self.code, self.out, self.err = run(tree, *report, LISTING, "1", "2",
                                                    timeout=120)
            finally:
                appender.stop.set()
                appender.join()
            self.late_listed = appender.late_listed
            self.written = appender.written
            self.dir = tree.read(DIR)
            self.extended = tree.read(EXTENDED)
            self.report = json.loads(tree.read("report.json")) if dos_way else None
        finally:
            tree.cleanup()

    def err_lines(self, what):
        """The lines of standard error that hold `what`."""
        return [line for line in self.err.splitlines()
                if line.startswith("loftwick: ") and what in line]

    def summary_count(self, what):
        """A count of the transcript's summary line: 0 when the line leaves it out."""
        found = re.search(rb"loftwick: .*?, (\d+) " + what.encode(), self.out)
        return int(found.group(1)) if found else 0

    def text_at(self, index):
        """The lines of extended record `index`, joined."""
        record = self.extended[index * EXTENDED_SIZE:(index + 1) * EXTENDED_SIZE]
        if index < 0 or len(record) < EXTENDED_SIZE:
            return None
        lines = [record[51 * k + 1:51 * k + 1 + record[51 * k]] for k in range(4)]
        return b"".join(lines).decode("cp437")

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


class BesideADosBbs(Checks, unittest.TestCase):
    """The other process appends the DOS way, covering what LOFTWICK appends between its
    look at the size and its write."""

    @classmethod
    def setUpClass(cls):
        cls.runs = [Run((0.0002, 0.001, 0.005)[n % 3], dos_way=True) for n in range(DOS_RUNS)]
        again = sum(len(r.err_lines("appended again as record")) for r in cls.runs)
        stored = sum(len(r.err_lines("stored again at")) for r in cls.runs)
        print(f"\nconcurrency: {len(cls.runs)} runs of {ENTRIES} entries beside a process "
              f"appending the DOS way, {sum(r.written for r in cls.runs)} records appended by "
              f"it; LOFTWICK's records it covered and LOFTWICK appended again: {again}; long "
              f"descriptions covered and stored again: {stored}")

    def test_every_record_of_both_is_there_once_whole_pointing_at_its_own_text(self):
        for number, result in enumerate(self.runs):
            with self.subTest(run=number, pause=result.pause):
                self.assert_ended_cleanly(result.code, result.out, result.err)
                self.assertEqual(len(result.dir) % ENTRY_SIZE, 0, "a partial record")
                self.assertEqual(len(result.extended) % EXTENDED_SIZE, 0, "a partial text")
                self.assertEqual(result.dir[:ENTRY_SIZE], OLD)
                self.assertTrue(result.late_listed)
                self.assertIn(f"{LATE} already exists in", result.out.decode())
                theirs, ours, late = [], {}, 0
                for record in records(result.dir, ENTRY_SIZE)[1:]:
                    name = record[1:1 + min(record[0], 12)].decode("cp437")
                    index = struct.unpack_from("<i", record, 131)[0]
                    if name.endswith(".BBS"):
                        theirs.append(record)
                        number_in_it = struct.unpack_from("<I", record, 136)[0]
                        self.assertEqual(result.text_at(index), f"bbs text {number_in_it:07d}")
                    elif name == padded(LATE):
                        late += 1
                    else:
                        self.assertNotIn(name, ours, f"{name} listed twice")
                        ours[name] = index
                self.assertEqual(late, 1)
                self.assertEqual([struct.unpack_from("<I", r, 136)[0] for r in theirs],
                                 list(range(result.written)), "a record of the BBS lost or torn")
                self.assertEqual([bbs_record(n, struct.unpack_from("<i", r, 131)[0])
                                  for n, r in enumerate(theirs)], theirs)
                expected = [padded(f"F{i:05d}.ZIP") for i in range(ENTRIES)]
                self.assertEqual(sorted(ours), expected, "a record of LOFTWICK's lost")
                for name, index in ours.items():
                    text = result.text_at(index)
                    self.assertIsNotNone(text, f"{name} points at no text")
                    self.assertTrue(text.endswith(name.replace(" ", "")),
                                    f"{name} points at another file's text: {text!r}")

    def test_each_record_appended_again_is_told_counted_and_where_it_was_the_bbs_record_is(self):
        for number, result in enumerate(self.runs):
            with self.subTest(run=number, pause=result.pause):
                again = result.err_lines("appended again as record")
                stored = result.err_lines("stored again at")
                self.assertEqual(result.summary_count("records appended again"), len(again))
                self.assertEqual(result.summary_count("long descriptions stored again"),
                                 len(stored))
                self.assertEqual(result.err_lines("not appended again") +
                                 result.err_lines("each time it was appended"), [])
                names = file_names(result.dir)
                moves = []
                for line in again:
                    found = re.search(r"covered record (\d+) of .*; appended again as record "
                                      r"(\d+)$", line)
                    self.assertIsNotNone(found, line)
                    moves.append((line.split(":")[1].strip(), int(found.group(1)),
                                  int(found.group(2))))
                # The report tells where each record stands at the end, and counts them.
                run_report = result.report["runs"][0]
                self.assertEqual(run_report["counts"]["appended_again"], len(again))
                self.assertEqual(run_report["counts"]["stored_again"], len(stored))
                stored_records = records(result.dir, ENTRY_SIZE)
                for reported in run_report["records_appended"]:
                    self.assertEqual(names[reported["record"]], reported["stored_name"], reported)
                    pointer = struct.unpack_from("<i", stored_records[reported["record"]], 131)[0]
                    self.assertEqual(reported["extended_record"], pointer, reported)
                covered_again = {(name, old) for name, old, _ in moves}
                for name, old, new in moves:
                    # The BBS's record stands where LOFTWICK's was; the copy stands at its
                    # new place, unless that was covered too (and told in a line of its own).
                    self.assertTrue(names[old].endswith(".BBS"), (name, old, new))
                    self.assertTrue(names[new] == padded(name) or (name, new) in covered_again,
                                    (name, old, new))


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
