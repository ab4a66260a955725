"""Whole unattended runs of the real binary: the .dir, extended.dat and sysop.log bytes,
built here from the record layouts, and a second run that adds nothing."""
import json
import re
import unittest

from bbstree import ENTRY_SIZE, Tree, entry, extended, padded

DAY_1995_04_10 = 3751  # ten years from 1985 (two leap days) + 90 days + 9
HEADER = b" \r\n^3LOFTWICK Logon^5 [9:05 am  Mon Apr 10, 1995]^4 (Keyboard)^3\r\n"
SUMMARY = b"^4Read: ^30^4 / Time on: ^30\r\n"

LONG_TEXT = ("This is a long description that goes over the limit of forty seven characters "
             "and then continues for a while so that we see several extended lines being "
             "filled with text up to the end of the line and beyond.")


FILES = ("c/RG/DATA/GAMES.DIR", "c/RG/DATA/EXTENDED.DAT", "c/RG/LOGS/SYSOP.LOG")
LISTING_LINES = ("\r\n".join([
    "GAME.ZIP 01/12/94 A game",
    "   | with sound",
    "tool.zip 02/02/94 Lower case listing",
    "GAME.ZIP 01/12/94 Again",
    "OLDPAD.ZIP 01/01/94 padded",
    "OLDCOMP.ZIP 01/01/94 compact",
    "NOPE.ZIP 01/01/94 not on the CD",
    "LONG.ZIP 03/03/94 " + LONG_TEXT,
]) + "\r\n").encode("cp437")


def without_elapsed_time(transcript):
    """The transcript with the run's time in its summary line taken out."""
    return re.sub(r", [0-9.]+ s(;.*)?$", r"\1", transcript.rstrip("\r\n"))


def mixed_line_ends(text):
    """Each CR LF in turn as LF, CR and CR LF."""
    pieces = text.split(b"\r\n")
    ends = [b"\n", b"\r", b"\r\n"]
    return b"".join(piece + ends[i % 3] for i, piece in enumerate(pieces[:-1])) + pieces[-1]


def upload_line(name, kilobytes, area="Games"):
    return b'   ^3Upload "%s" to %s (%dk)\r\n' % (name.encode(), area.encode(), kilobytes)


class UnattendedRun(unittest.TestCase):
    def setUp(self):
        self.tree = self.make_tree()

    def make_tree(self, listing=LISTING_LINES, cfg=b"C:\\RG\\\r\n1\r\n1\r\n"):
        # File points on: 10 kilobytes a point, at least 1 (loftwick.cfg line 2); uploader 1.
        t = Tree(users=("SYSOP", "Jane Sysop"), use_points=1, kb_per_point=10, cfg=cfg)
        self.first = entry(padded("FIRST.ZIP"), "X" * 60, uploader_name="Y" * 36,
                           tail=bytes(range(0xA1, 0xAB)))
        self.old_padded = entry(padded("OLDPAD.ZIP"), "old", tail=b"P" * 10)
        self.old_compact = entry("OLDCOMP.ZIP", "compact name", base=bytes([0xEE]) * ENTRY_SIZE)
        self.existing = self.first + self.old_padded + self.old_compact
        t.write("c/RG/DATA/GAMES.DIR", self.existing)
        for name, size in (("GAME.ZIP", 5000), ("TOOL.ZIP", 256), ("LONG.ZIP", 1048576),
                           ("OLDPAD.ZIP", 10), ("OLDCOMP.ZIP", 10)):
            t.cd_file(name, size)
        t.listing(listing)
        return t

    def tearDown(self):
        self.tree.cleanup()

    def expected_records(self):
        fields = dict(uploader=1, uploader_name="Jane Sysop", date="04/10/95",
                      day=DAY_1995_04_10)
        # Each new record is built in the record the duplicate scan read last: the file's
        # last record, so its unset bytes come from there.
        game = entry(padded("GAME.ZIP"), "A game with sound", points=1, last=5000 % 128,
                     blocks=5000 // 128, base=self.old_compact, **fields)
        tool = entry(padded("TOOL.ZIP"), "Lower case listing", points=1, last=0, blocks=2,
                     base=game, **fields)
        long = entry(padded("LONG.ZIP"), "This is a long description that goes over the ",
                     points=102, last=0, blocks=8192, ext_index=0, base=tool, **fields)
        return game + tool + long

    def test_records_log_and_screen_lines(self):
        code, out, err = self.tree.run("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        self.assertEqual(self.tree.read("c/RG/DATA/GAMES.DIR"),
                         self.existing + self.expected_records())
        self.assertEqual(self.tree.read("c/RG/DATA/EXTENDED.DAT"), extended([
            "limit of forty seven characters and then ",
            "continues for a while so that we see several ",
            "extended lines being filled with text up to ",
            "the end of the line and beyond.",
        ]))
        self.assertEqual(self.tree.read("c/RG/LOGS/SYSOP.LOG"),
                         HEADER + upload_line("GAME.ZIP", 4) + upload_line("TOOL.ZIP", 0)
                         + upload_line("LONG.ZIP", 1024) + SUMMARY)
        lines = out.splitlines()
        for line in ("Found GAME.ZIP in D:\\FILES\\FILES.BBS",
                     "Uploading GAME.ZIP to Games",
                     "Found tool.zip in D:\\FILES\\FILES.BBS",
                     "Uploading TOOL.ZIP to Games",
                     "GAME.ZIP already exists in D:\\FILES\\ File Listing",
                     "OLDPAD.ZIP already exists in D:\\FILES\\ File Listing",
                     "OLDCOMP.ZIP already exists in D:\\FILES\\ File Listing",
                     "NOPE.ZIP does not exist in D:\\FILES\\",
                     "CD Uploading is Complete,",
                     "A total of 3 files were Uploaded to Games..."):
            self.assertIn(line, lines)
        # The summary ends with the numbers of the first and last record added, as
        # loftwick-view --from takes them.
        first = len(self.existing) // 146
        # The run's time depends on the machine (a sanitizer build on a busy one takes longer).
        self.assertRegex(lines[-1], r"^loftwick: 7 entries read, 3 files added, 1 missing, "
                                    r"3 already listed, \d+\.\d s; "
                                    f"records {first} to {first + 2} added$")

        # The same CD again: nothing is added twice; the log gets its header and summary.
        dir_before = self.tree.read("c/RG/DATA/GAMES.DIR")
        log_before = self.tree.read("c/RG/LOGS/SYSOP.LOG")
        code, out, _ = self.tree.run("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0)
        self.assertEqual(self.tree.read("c/RG/DATA/GAMES.DIR"), dir_before)
        self.assertEqual(len(self.tree.read("c/RG/DATA/EXTENDED.DAT")), 459)
        self.assertEqual(self.tree.read("c/RG/LOGS/SYSOP.LOG"), log_before + HEADER + SUMMARY)
        self.assertIn("A total of 0 files were Uploaded to Games...", out.splitlines())
        self.assertEqual(out.splitlines()[-1], "loftwick: 7 entries read, 0 files added, "
                                               "1 missing, 6 already listed, 0.0 s")

    def test_linux_and_old_mac_line_ends_read_as_dos_ones(self):
        """The listing and loftwick.cfg with LF, CR or mixed line ends give the records, the
        log and the transcript of their CR LF form, byte for byte; a line past 255
        characters, the empty line at the end and the Ctrl-Z behave as they do there."""
        long_entry = b"WIDE.ZIP 02/02/94 " + b"w" * 300 + b"\r\n"
        dos = LISTING_LINES + long_entry + b"\r\n\x1aAFTER.ZIP 01/01/94 after Ctrl-Z\r\n"
        forms = {"LF": lambda t: t.replace(b"\r\n", b"\n"),
                 "CR": lambda t: t.replace(b"\r\n", b"\r"),
                 "mixed": mixed_line_ends}
        self.tree.cleanup()
        self.tree = self.make_tree(dos)
        for name in ("WIDE.ZIP", "AFTER.ZIP"):
            self.tree.cd_file(name, 10)
        code, dos_out, err = self.tree.run("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        dos_files = [self.tree.read(f) for f in FILES]
        records = self.existing + self.expected_records()
        self.assertEqual(dos_files[0][:len(records)], records)
        self.assertEqual(len(dos_files[0]), len(records) + ENTRY_SIZE)  # WIDE.ZIP, no AFTER.ZIP
        self.assertNotIn(b"\n", dos_files[1])
        for name, form in forms.items():
            with self.subTest(name):
                tree = self.make_tree(form(dos), form(b"C:\\RG\\\r\n1\r\n1\r\n"))
                self.addCleanup(tree.cleanup)
                for file_name in ("WIDE.ZIP", "AFTER.ZIP"):
                    tree.cd_file(file_name, 10)
                code, out, err = tree.run("D:\\FILES\\FILES.BBS", "1", "2")
                self.assertEqual(code, 0, err)
                self.assertEqual([tree.read(f) for f in FILES], dos_files)
                self.assertEqual(without_elapsed_time(out), without_elapsed_time(dos_out))

    def test_colour_free_log_and_missing_listing(self):
        tree = Tree(strip=1)
        try:
            tree.cd_file("A.ZIP", 100)
            tree.listing(["A.ZIP 01/01/94 x"])
            self.assertEqual(tree.run("D:\\FILES\\FILES.BBS", "1", "2")[0], 0)
            self.assertEqual(tree.read("c/RG/LOGS/SYSOP.LOG"),
                             b" \r\nLOFTWICK Logon [9:05 am  Mon Apr 10, 1995] (Keyboard)\r\n"
                             b'   Upload "A.ZIP" to Games (0k)\r\nRead: 0 / Time on: 0\r\n')
            # A listing that is not there: the .dir is created all the same, nothing logged.
            tree.write("c/RG/LOGS/SYSOP.LOG", b"")
            code, out, _ = tree.run("D:\\FILES\\NONE.BBS", "1", "2")
            self.assertEqual(code, 0)
            self.assertIn("D:\\FILES\\NONE.BBS DOES NOT exist!!!", out.splitlines())
            self.assertEqual(tree.read("c/RG/LOGS/SYSOP.LOG"), b"")
        finally:
            tree.cleanup()

    def test_area_past_the_end_and_missing_log_are_runtime_errors(self):
        code, out, _ = self.tree.run("D:\\FILES\\FILES.BBS", "2", "2")
        self.assertEqual(code, 100)
        self.assertIn("Runtime error 100 at ", out)
        import os
        os.remove(self.tree.path("c/RG/LOGS/SYSOP.LOG"))
        code, out, _ = self.tree.run("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 2)
        self.assertEqual(self.tree.read("c/RG/DATA/GAMES.DIR"), self.existing)
        self.assertFalse(self.tree.exists("c/RG/LOGS/SYSOP.LOG"))


class CommentsAndRules(unittest.TestCase):
    """A listing that opens with a comment and is ruled off: those lines are passed over,
    counted as not a file line, and the first one is still the sample line."""

    LISTING = [
        "; GAMES directory of the Shareware CD",
        "\xcd" * 30,
        "*** New this month ***",
        "GAME.ZIP 01/12/94 A game",
        "----------",
        "NOPE.ZIP 01/12/94 Not on the CD",
    ]

    def setUp(self):
        self.tree = Tree()
        self.tree.cd_file("GAME.ZIP", 5000)
        self.tree.listing([line.encode("latin-1").decode("cp437") for line in self.LISTING])

    def tearDown(self):
        self.tree.cleanup()

    def test_unattended_run_passes_them_over_and_counts_them(self):
        report = self.tree.path("report.json")
        code, out, err = self.tree.run("--report", report, "D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual((code, err), (0, ""))
        self.assertNotIn("GAMES directory", out)
        self.assertNotIn("***", out)
        self.assertEqual(out.count("does not exist in"), 1)  # NOPE.ZIP alone
        # The completion screen's row of what was passed over; no key is waited for.
        self.assertIn("\n1 missing, 0 already listed, 4 not a file line\n", out)
        self.assertNotIn("Press any key", out)
        self.assertIn("loftwick: 6 entries read, 1 files added, 1 missing, 0 already listed, "
                      "4 not a file line, ", out)
        with open(report) as f:
            run = json.load(f)["runs"][0]
        self.assertEqual((run["counts"]["not_file_lines"], run["missing"]), (4, ["NOPE.ZIP"]))
        self.assertEqual(len(self.tree.read("c/RG/DATA/GAMES.DIR")), ENTRY_SIZE)
        self.assertEqual(self.tree.read("c/RG/LOGS/SYSOP.LOG").count(b"Upload"), 1)

    def test_the_comment_is_still_the_sample_line(self):
        code, out, _ = self.tree.run(stdin=b"D:\\FILES\\FILES.BBS\r\n2\r\n1\r\n\r\nq\r\n")
        self.assertEqual(code, 0)
        lines = out.splitlines()
        sample = lines.index("; GAMES directory of the Shareware CD")
        self.assertTrue(lines[sample + 1].startswith("By checking the above line"))
        self.assertIn("A total of 1 files were Uploaded to Games...", out)


if __name__ == "__main__":
    unittest.main()
