"""--cd ROOT FIELDS on the real binary: a CD of 30 directories and 25 file areas, entered
in one run, gives the files that one unattended run per area gives, byte for byte."""
import json
import os
import unittest

import disc_tree
import report_schema
from bbstree import Tree


def single_runs(tree):
    """One unattended run per area with a listing, in area order; their transcripts."""
    transcripts = []
    for number, listing in disc_tree.targets():
        if listing is None:
            continue
        code, out, err = tree.run(listing, str(number), "2")
        assert code == 0, (number, code, out, err)
        transcripts.append(out.splitlines()[:-1])  # without the closing summary line
    return transcripts


def contains_block(lines, block):
    for start in range(len(lines) - len(block) + 1):
        if lines[start:start + len(block)] == block:
            return start
    return -1


class WholeDisc(unittest.TestCase):
    def setUp(self):
        self.tree = disc_tree.build()
        self.twin = disc_tree.copy(self.tree)
        self.report = self.tree.path("whole-disc.json")

    def tearDown(self):
        self.tree.cleanup()
        self.twin.cleanup()

    def test_one_run_gives_the_files_of_one_run_per_area(self):
        code, out, err = self.tree.run("--report", self.report, "--cd", "D:\\", "2")
        # Four areas on the disc have no listing.
        self.assertEqual(code, 42, err)
        transcripts = single_runs(self.twin)
        self.assertEqual(len(transcripts), 18)
        mine, theirs = disc_tree.files_of(self.tree), disc_tree.files_of(self.twin)
        self.assertEqual(sorted(mine), sorted(theirs))
        for name in mine:
            self.assertEqual(mine[name], theirs[name], name)
        # Something was entered at all: 3 files in each of 18 areas, 18 extended records.
        self.assertEqual(len(self.tree.read("c/RG/DATA/EXTENDED.DAT")), 459 * (2 + 18))
        # The screens of each area are the single run's, one after the other.
        lines = out.splitlines()
        at = 0
        for block in transcripts:
            found = contains_block(lines[at:], block)
            self.assertGreaterEqual(found, 0, block[:12])
            at += found + len(block)
        # The areas elsewhere and the areas without a listing are not touched.
        for number in sorted(disc_tree.ELSEWHERE | disc_tree.WITHOUT_LISTING):
            self.assertEqual(len(self.tree.read("c/RG/DATA/AREA%02d.DIR" % number)), 146)

    def test_the_plan_comes_first_and_the_summary_names_every_area(self):
        code, out, _ = self.tree.run("--cd", "D:\\", "2")
        self.assertEqual(code, 42)
        lines = out.splitlines()
        plan_at = lines.index("Areas under D:\\: 22")
        self.assertLess(plan_at, lines.index("Found A01.ZIP in D:\\DIR01\\FILES.BBS"))
        self.assertIn("   6  Area 6                          no listing", lines[:plan_at + 23])
        self.assertIn("   8  Area 8                          D:\\DIR08\\FILES.BBS", lines[:plan_at + 23])
        self.assertIn("  13  Area 13                         d:\\dir13\\FILES.BBS", lines[:plan_at + 23])
        summary_at = lines.index("Whole disc D:\\: 22 areas, 18 listings read, 4 without a listing")
        self.assertEqual(lines[summary_at + 1],
                         "Area  Name                              Read   Added  Missing  Listed  Records")
        self.assertIn("   1  Area 1                               5       3        1       1  1 to 3",
                      lines[summary_at:])
        self.assertIn("   6  Area 6                          no listing", lines[summary_at:])
        self.assertIn("      Total                               90      54       18      18",
                      lines[summary_at:])

    def test_every_listing_read_ends_with_zero_and_below_a_directory(self):
        code, out, err = self.tree.run("--cd", "D:\\DIR05", "2")
        self.assertEqual(code, 0, err)
        self.assertEqual(len(self.tree.read("c/RG/DATA/AREA05.DIR")), 146 * 4)
        self.assertEqual(len(self.tree.read("c/RG/DATA/AREA17.DIR")), 146 * 4)
        self.assertEqual(len(self.tree.read("c/RG/DATA/AREA01.DIR")), 146)

    def test_a_native_root_and_a_listing_name(self):
        for number in range(1, 26):
            directory = disc_tree.native_area_dir(self.tree, number)
            for name in ("FILES.BBS", "files.bbs"):
                if os.path.exists(os.path.join(directory, name)):
                    os.rename(os.path.join(directory, name), os.path.join(directory, "INDEX.TXT"))
        code, _, err = self.tree.run("--cd", self.tree.cd, "2", "--listing", "index.txt")
        self.assertEqual(code, 42, err)
        self.assertEqual(len(self.tree.read("c/RG/DATA/AREA01.DIR")), 146 * 4)

    def test_several_listing_names_are_tried_in_their_order(self):
        # Half the areas have 00_INDEX.TXT in place of their FILES.BBS, area 1 has both.
        for number in range(2, 26, 2):
            directory = disc_tree.native_area_dir(self.tree, number)
            for name in ("FILES.BBS", "files.bbs"):
                if os.path.exists(os.path.join(directory, name)):
                    os.rename(os.path.join(directory, name),
                              os.path.join(directory, "00_INDEX.TXT"))
        area1 = disc_tree.native_area_dir(self.tree, 1)
        with open(os.path.join(area1, "00_INDEX.TXT"), "wb") as f:
            f.write(b"NOPE.ZIP 01/01/94 not the listing taken\r\n")
        code, out, err = self.tree.run("--cd", "D:\\", "2", "--listing", "FILES.BBS,00_INDEX.TXT")
        self.assertEqual(code, 42, err)  # the four areas without either
        lines = out.splitlines()
        self.assertIn("Whole disc D:\\: 22 areas, 18 listings read, 4 without a listing", lines)
        self.assertIn("   2  Area 2                          D:\\DIR02\\00_INDEX.TXT", lines)
        self.assertIn("   1  Area 1                          D:\\DIR01\\FILES.BBS", lines)
        for number in (1, 2, 5):
            self.assertEqual(len(self.tree.read("c/RG/DATA/AREA%02d.DIR" % number)), 146 * 4)

    def test_a_scan_counts_the_files_it_leaves_out_as_listed(self):
        # Each area's .dir file holds its OLD file already: the scan leaves it out.
        code, out, err = self.tree.run("--report", self.report, "--dry-run", "--scan", "--cd",
                                       "D:\\")
        self.assertEqual(code, 0, err)
        lines = out.splitlines()
        self.assertIn("   1  Area 1                               4       3        0       1  1 to 3",
                      lines)
        self.assertIn("      Total                               88      66        0      22", lines)
        with open(self.report) as f:
            report = json.load(f)
        self.assertEqual(report["runs"][0]["already_listed"], ["OLD01.ZIP"])
        self.assertEqual(report["totals"]["already_listed"], 22)
        # Every path of this machine in the report is absolute, loftwick.cfg's included.
        natives = {f["role"]: f["native_path"] for f in report["host_files"]}
        self.assertEqual(natives["loftwick.cfg"], os.path.join(self.tree.root, "loftwick.cfg"))
        for native in natives.values():
            self.assertTrue(os.path.isabs(native), native)

    def test_a_runtime_error_ends_the_whole_run_and_the_report_names_the_area(self):
        os.remove(self.tree.path("c/RG/DATA/AREA10.DIR"))
        os.makedirs(self.tree.path("c/RG/DATA/AREA10.DIR"))  # cannot be opened as a file
        code, out, _ = self.tree.run("--report", self.report, "--cd", "D:\\", "2")
        self.assertNotIn(code, (0, 42))
        self.assertIn("Runtime error %03d" % code, out)
        document = report_schema.load_report(self.report)
        self.assertEqual(report_schema.problems(document), [])
        self.assertEqual(document["failure"]["area_number"], 10)
        self.assertEqual([run["area_number"] for run in document["runs"]],
                         [1, 2, 4, 5, 7, 8])
        self.assertEqual(document["exit_code"], code)
        self.assertEqual(len(self.tree.read("c/RG/DATA/AREA12.DIR")), 146)

    def test_the_summary_tells_the_areas_a_stopped_disc_did_not_enter(self):
        os.remove(self.tree.path("c/RG/DATA/AREA10.DIR"))
        os.makedirs(self.tree.path("c/RG/DATA/AREA10.DIR"))  # a runtime error in area 10
        cases = [
            (("--cd", "D:\\", "2"), "6 listings read, 4 without a listing, 12 not entered", 10),
            # The report would replace area 5's listing: no area is entered.
            (("--report", "cdrom/DIR05/FILES.BBS", "--cd", "D:\\", "2"),
             "0 listings read, 4 without a listing, 18 not entered", 1),
        ]
        for command, counts, stopped_at in cases:
            with self.subTest(command=command):
                _, out, _ = self.tree.run(*command)
                lines = out.splitlines()
                self.assertIn("Whole disc D:\\: 22 areas, " + counts, lines)
                self.assertIn("%4d  %-30s  the disc stopped here" % (stopped_at, "Area %d" % stopped_at),
                              lines)
                self.assertIn("  12  Area 12                         not entered: the disc stopped "
                              "at area %d" % stopped_at, lines)
                self.assertIn("   6  Area 6                          no listing", lines)

    def test_a_row_tells_the_not_a_file_lines_among_those_read(self):
        listing = os.path.join(disc_tree.native_area_dir(self.tree, 1), "FILES.BBS")
        with open(listing, "rb") as f:
            text = f.read()
        with open(listing, "wb") as f:
            f.write(b"; the files of area 1\r\n----------\r\n" + text)
        code, out, err = self.tree.run("--cd", "D:\\", "2")
        self.assertEqual(code, 42, err)
        lines = out.splitlines()
        self.assertIn("   1  Area 1                               7       3        1       1  1 to 3"
                      "  (2 not a file line)", lines)
        self.assertIn("   2  Area 2                               5       3        1       1  1 to 3",
                      lines)


class WhatTheDiscLacks(unittest.TestCase):
    """What leaves a whole disc without an area, or an area without its listing, is said on
    standard error."""

    def setUp(self):
        self.tree = disc_tree.build()

    def tearDown(self):
        self.tree.cleanup()

    def test_a_root_of_no_area_says_so_with_its_own_exit_code(self):
        before = disc_tree.files_of(self.tree)
        os.makedirs(os.path.join(self.tree.cd, "NOPE"))
        code, out, err = self.tree.run("--cd", "D:\\NOPE\\", "2")
        self.assertEqual(code, 44, out + err)
        self.assertIn("loftwick: no file area's directory is D:\\NOPE\\ or lies below it "
                      "(25 areas in fbases.dat): nothing was entered", err.splitlines())
        self.assertEqual(disc_tree.files_of(self.tree), before)

    def test_a_fifo_named_files_bbs_is_named_on_standard_error(self):
        listing = os.path.join(disc_tree.native_area_dir(self.tree, 6), "FILES.BBS")
        os.mkfifo(listing)  # area 6 has no listing of its own
        code, out, err = self.tree.run("--cd", "D:\\", "2")
        self.assertEqual(code, 42, err)
        self.assertIn("   6  Area 6                          no listing", out.splitlines())
        self.assertIn("loftwick: D:\\DIR06\\FILES.BBS: it is a FIFO, not a regular file: "
                      "area 6 has no listing", err.splitlines())

    def test_an_area_directory_that_cannot_be_read_is_named_on_standard_error(self):
        directory = disc_tree.native_area_dir(self.tree, 7).rstrip("/")
        command = ["--dry-run", "--cd", "D:\\", "2"]
        user = None
        if os.geteuid() == 0:
            # Root reads any directory: the dry run, which only reads, runs as another user.
            user = 65534
            for top, directories, files in os.walk(self.tree.root):
                for name in directories + files:
                    path = os.path.join(top, name)
                    os.chmod(path, os.stat(path).st_mode | 0o005)
            os.chmod(self.tree.root, 0o755)
        os.chmod(directory, 0)
        try:
            code, out, err = self.tree.run(*command, user=user)
        finally:
            os.chmod(directory, 0o755)
        self.assertEqual(code, 42, err)
        self.assertIn("   7  Area 7                          no listing", out.splitlines())
        self.assertIn("loftwick: D:\\DIR07\\ cannot be searched: Permission denied: area 7 "
                      "has no listing", err.splitlines())


class AreasOfDifferentDescriptions(unittest.TestCase):
    """Areas whose .dir files start empty and whose descriptions differ in length from area
    to area: each area's files are those of one fresh unattended run of it, to the bytes
    past each text's length, and the summary gives each area's records."""
    WITH_LISTING = (1, 2, 4, 8, 11, 14)

    def build(self):
        tree = Tree(areas=[("Area %d" % n, "AREA%02d" % n, "D:\\DIR%02d\\" % n)
                           for n in range(1, 15)])
        for number in range(1, 15):
            os.makedirs(os.path.join(tree.cd, "DIR%02d" % number))
        for number in self.WITH_LISTING:
            lines = []
            for k in range(1, 4):
                name = "F%02d%d.ZIP" % (number, k)
                tree.write("cdrom/DIR%02d/%s" % (number, name), b"x" * (100 * k + number))
                words = " with some words" * ((number + k) % 4) + " and more" * (number % 3)
                if number == 8 and k == 3:  # one long enough for extended.dat
                    words += " going on" * 12
                lines.append("%s 01/02/95 File %d of AREA%02d%s" % (name, k, number, words))
            tree.write("cdrom/DIR%02d/FILES.BBS" % number, ("\r\n".join(lines) + "\r\n").encode())
        return tree

    def test_each_area_as_one_fresh_run(self):
        tree, twin = self.build(), None
        self.addCleanup(tree.cleanup)
        twin = disc_tree.copy(tree)
        self.addCleanup(twin.cleanup)
        code, out, err = tree.run("--cd", "D:\\", "2")
        self.assertEqual(code, 42, err)
        for number in self.WITH_LISTING:
            code, _, err = twin.run("D:\\DIR%02d\\FILES.BBS" % number, str(number), "2")
            self.assertEqual(code, 0, err)
        mine, theirs = disc_tree.files_of(tree), disc_tree.files_of(twin)
        self.assertEqual(sorted(mine), sorted(theirs))
        for name in mine:
            self.assertEqual(mine[name], theirs[name], name)
        lines = out.splitlines()
        at = lines.index("Area  Name                              Read   Added  Missing  Listed  Records")
        self.assertEqual(lines[at + 2], "   2  Area 2                               3       3        0       0  0 to 2")
        self.assertEqual(lines[at + 3], "   3  Area 3                          no listing")
        # The one-line summary adds up the areas and names no area's records.
        self.assertRegex(lines[-1], r"^loftwick: 18 entries read, 18 files added, .*, [0-9.]+ s$")


if __name__ == "__main__":
    unittest.main()
