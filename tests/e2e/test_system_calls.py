"""What an upload costs in system calls, on the real binary: strace counts the calls each
kind of entry makes, and a call the program does without must not come back. Counts of
calls the program alone decides, never times."""

import re
import unittest

from bbs_records import ENTRY_SIZE, entry, extended, padded
from bbstree import Tree
from traced_run import strace_works, traced_run

LONG = "A description that runs past the record's one line of forty-five characters"
LISTED = ["OLD%02d.ZIP" % i for i in range(8)]
WITH_TEXT = ["TXT%02d.ZIP" % i for i in range(8)]
PLAIN = ["NEW%02d.ZIP" % i for i in range(8)]


@unittest.skipUnless(strace_works(), "strace is missing or cannot trace here")
class SystemCalls(unittest.TestCase):
    """An unattended run over a .dir file of 8 records: 8 entries already listed, 8 new with
    a long description, 8 new without, in turn, the last one listed."""

    # What strace does to the run besides tracing it.
    STRACE_FAULTS = []

    @classmethod
    def setUpClass(cls):
        t = cls.tree = Tree()
        records = b"".join(entry(padded(name), "old") for name in LISTED)
        cls.dir_size = len(records)
        t.write("c/RG/DATA/GAMES.DIR", records)
        t.write("c/RG/DATA/EXTENDED.DAT", extended(["an older text"]) * 3)
        lines = []
        for listed, with_text, plain in zip(LISTED, WITH_TEXT, PLAIN):
            lines += [plain + " 01/01/95 plain", with_text + " 01/01/95 " + LONG,
                      listed + " 01/01/95 old"]
        for name in LISTED + WITH_TEXT + PLAIN:
            t.cd_file(name, 100)
        t.listing(lines)
        proc, cls.calls = traced_run(
            t, "lseek,newfstatat,statx,read,pread64,pwritev2,io_uring_setup,io_uring_enter",
            ["D:\\FILES\\FILES.BBS", "1", "2"], ["-y", *cls.STRACE_FAULTS])
        assert proc.returncode == 0, proc.stderr
        cls.dir_after = t.read("c/RG/DATA/GAMES.DIR")

    @classmethod
    def tearDownClass(cls):
        cls.tree.cleanup()

    def on(self, call, path_end):
        """The calls of one kind on the open file whose path ends so."""
        pattern = re.compile(r"\b%s\(\d+<[^>]*%s>" % (call, re.escape(path_end)))
        return [c for c in self.calls if pattern.search(c)]

    def test_the_run_did_its_work(self):
        self.assertEqual(len(self.dir_after), (8 + 16) * ENTRY_SIZE)

    def test_no_append_asks_where_it_landed(self):
        self.assertEqual(self.on("lseek", "GAMES.DIR"), [])
        # The store's first append comes before any look at it, which would tell its size.
        self.assertLessEqual(len(self.on("lseek", "EXTENDED.DAT")), 1)

    def test_the_store_is_looked_up_by_path_only_to_open_it(self):
        first_append = next(i for i, c in enumerate(self.calls)
                            if re.search(r"pwritev2\(\d+<[^>]*EXTENDED\.DAT>", c))
        by_path = [i for i, c in enumerate(self.calls)
                   if re.search(r'newfstatat\(AT_FDCWD(<[^>]*>)?, "[^"]*EXTENDED\.DAT"', c, re.I)]
        self.assertTrue(by_path)
        self.assertEqual([i for i in by_path if i > first_append], [])

    def test_a_name_found_reads_no_record_while_nothing_changed(self):
        # The records the .dir file held before the run, read one at a time: only the last
        # found one, whose bytes go on as the work record, at the end.
        single = [c for c in self.on("pread64", "GAMES.DIR")
                  if re.search(r", %d, (\d+)\) = " % ENTRY_SIZE, c)
                  and int(re.search(r", (\d+)\) = ", c).group(1)) < self.dir_size]
        self.assertLessEqual(len(single), 1, single)

    def test_no_look_at_a_file_after_its_first_append_asks_for_its_times(self):
        # The kernel's notices stand for the times of the files the run appends to: the look
        # right after an append takes the size and identity alone, and none asks for more
        # while no other program changes the file (a look at the change time would make the
        # next append take a finer time stamp and change the inode for it).
        for path_end in ("GAMES.DIR", "EXTENDED.DAT"):
            first_append = next(i for i, c in enumerate(self.calls)
                                if re.search(r"pwritev2\(\d+<[^>]*%s>" % path_end, c))
            later = self.calls[first_append:]
            whole = [c for c in later if re.search(r"\bnewfstatat\(\d+<[^>]*%s>" % path_end, c)]
            self.assertEqual(whole, [], path_end)
            looks = [c for c in later if re.search(r"\bstatx\(\d+<[^>]*%s>" % path_end, c)]
            self.assertTrue(looks, path_end)
            asked = [re.search(r'statx\([^,]*, "[^"]*", [^,]*, ([^,{]*), \{', c).group(1)
                     for c in looks]
            self.assertEqual([m for m in asked if re.search(r"TIME|BASIC_STATS|STATX_ALL", m)],
                             [], path_end)

    def ring_reads_the_notices(self):
        """Whether the kernel gave the run a ring (io_uring) to read its notices through."""
        return any(re.search(r"\bio_uring_setup\(.*\) = \d+", c) for c in self.calls)

    def notice_reads(self):
        return [c for c in self.calls if re.search(r"\bread\(\d+<anon_inode:inotify>", c)]

    def test_each_entry_reads_the_notices_as_few_times_as_its_writes_need(self):
        # A listed entry: its check's look. A new one: the check's, the look before its
        # record and the one after; with a long description, the store's look before its
        # text, the one after it serving as the look before the record.
        if self.ring_reads_the_notices():
            self.skipTest("the notices are read through a ring: no read at all")
        budget = len(LISTED) * 1 + len(PLAIN) * 3 + len(WITH_TEXT) * 4
        self.assertLessEqual(len(self.notice_reads()), budget + 2)

    def test_a_look_at_the_notices_makes_no_call_where_a_ring_reads_them(self):
        # No other program writes: every notice is of the run's own writes, in the ring as
        # each write returns. The ring is entered to set its read going and to end it.
        if not self.ring_reads_the_notices():
            self.skipTest("the kernel gives no ring (before 6.7, or io_uring refused)")
        self.assertEqual(self.notice_reads(), [])
        entries = [c for c in self.calls if re.search(r"\bio_uring_enter\(", c)]
        self.assertLessEqual(len(entries), 2, entries)


class SystemCallsWithoutARing(SystemCalls):
    """The same run where io_uring is refused, as a container's filter refuses it: the
    notices are read with read()."""

    STRACE_FAULTS = ["-e", "inject=io_uring_setup:error=EPERM"]

    def test_the_ring_was_refused(self):
        self.assertFalse(self.ring_reads_the_notices())
        self.assertTrue(any(re.search(r"\bio_uring_setup\(.*= -1 EPERM", c) for c in self.calls))


if __name__ == "__main__":
    unittest.main()
