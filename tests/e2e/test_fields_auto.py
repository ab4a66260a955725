"""FIELDS auto on the real binary: for each listing form, the count a careful sysop would
give is found, and the run is the run with that count byte for byte; a listing that does
not tell its count is refused with nothing written; --cd judges each area on its own."""
import calendar
import os
import re
import unittest

import report_schema
from bbstree import Tree

FILES = ("c/RG/DATA/GAMES.DIR", "c/RG/DATA/EXTENDED.DAT", "c/RG/LOGS/SYSOP.LOG")
LISTING = "D:\\FILES\\FILES.BBS"
LONG = ("a description long enough to need extended.dat, since it goes on well past the "
        "forty-seven characters of the record's own line")

# The area's files: name, size, the day of their last change.
AREA_FILES = [("GAME.ZIP", 12345, (1995, 1, 2)), ("TOOL.ZIP", 11258, (2010, 12, 15)),
              ("EDIT.ZIP", 777, (1994, 3, 1))] + \
             [("F%02d.ZIP" % n, 1000 + n, (1995, 2, n)) for n in range(1, 11)]

FORMS = [
    ("the name alone", 1,
     ["GAME.ZIP A game of skill", "TOOL.ZIP The tool, " + LONG, "EDIT.ZIP 2 editors in one"]),
    ("YYMMDD", 2,
     ["game.zip 950102 A game", "tool.zip 101215 The tool", "edit.zip 940301 1000 fonts"]),
    ("size and date", 3,
     ["GAME.ZIP 12,345 01-02-95 A game", "TOOL.ZIP 11258 12/15/10 " + LONG,
      "EDIT.ZIP 777 03-01-94 Edit"]),
    ("date, time, AM/PM, size and Bytes over continuation lines", 6,
     ["GAME.ZIP 01/02/1995 06:34 PM 12345 Bytes", "   A game of skill", "   | with sound",
      "TOOL.ZIP 12/15/2010 11:00 AM 11258 Bytes", "   The tool", "EDIT.ZIP 03/01/1994 09:15 AM "
      "777 Bytes", "   Edit"]),
    ("headers with a leading blank, comments and a title", 2,
     ["   *** GAMES CD ***", "   ----------------", "; made in 1995", "Files on this disc:",
      "GAME.ZIP 12345 A game", "TOOL.ZIP 11258 The tool", "EDIT.ZIP 777 Edit"]),
    ("a stray token on one line of eleven", 3,
     ["F%02d.ZIP %d 02-%02d-95 File %d" % (n, 1000 + n, n, n) for n in range(1, 11)] +
     ["GAME.ZIP 12345 01-02-95 [3] A game"]),
]


def day_stamp(year, month, day):
    return calendar.timegm((year, month, day, 12, 0, 0))


def make_tree(lines, areas=None, directory="cdrom/FILES/"):
    tree = Tree(areas=areas)
    for name, size, day in AREA_FILES:
        tree.write(directory + name, b"x" * size)
        stamp = day_stamp(*day)
        os.utime(tree.path(directory + name), (stamp, stamp))
    tree.write(directory + "FILES.BBS", ("\r\n".join(lines) + "\r\n").encode("cp437"))
    return tree


def found_line(count, agreeing, judged, listing=LISTING):
    fields = "1 field" if count == 1 else "%d fields" % count
    return "%s: %s before the description (%d of %d lines agree)" % (listing, fields, agreeing,
                                                                    judged)


def contents(tree, name):
    return tree.read(name) if tree.exists(name) else None


def without_elapsed_time(transcript):
    return re.sub(r", [0-9.]+ s(;.*)?$", r"\1", transcript.rstrip("\r\n"))


class FieldsAuto(unittest.TestCase):
    def setUp(self):
        self.trees = []

    def tearDown(self):
        for tree in self.trees:
            tree.cleanup()

    def tree(self, lines, **kwargs):
        tree = make_tree(lines, **kwargs)
        self.trees.append(tree)
        return tree

    def test_each_form_is_found_and_runs_as_its_count(self):
        for what, count, lines in FORMS:
            with self.subTest(what):
                found, given = self.tree(lines), self.tree(lines)
                code, out, err = found.run(LISTING, "1", "auto")
                self.assertEqual(code, 0, err)
                said = [line for line in err.splitlines() if "before the description" in line]
                self.assertEqual(len(said), 1, err)
                self.assertRegex(said[0], "^loftwick: " + re.escape(LISTING) + ": %d fields? "
                                 % count)
                code, given_out, err = given.run(LISTING, "1", str(count))
                self.assertEqual(code, 0, err)
                for name in FILES:
                    self.assertEqual(contents(found, name), contents(given, name), name)
                # The transcript is the run's, with the choice said before the run's screens.
                choice = said[0][len("loftwick: "):]
                lines_out = out.splitlines()
                self.assertIn(choice, lines_out)
                lines_out.remove(choice)
                self.assertEqual(without_elapsed_time("\n".join(lines_out)),
                                 without_elapsed_time(given_out.rstrip("\n")))

    def test_the_choice_names_the_lines_that_agree(self):
        lines = FORMS[-1][2]
        code, _, err = self.tree(lines).run(LISTING, "1", "auto")
        self.assertEqual(code, 0, err)
        self.assertIn("loftwick: " + found_line(3, 10, 11), err.splitlines())

    def test_a_listing_of_two_forms_is_refused_with_nothing_written(self):
        lines = ["GAME.ZIP 12345 01-02-95 A game", "TOOL.ZIP 11258 12-15-10 The tool",
                 "EDIT.ZIP Edit", "F01.ZIP File one"]
        for args in ((LISTING, "1", "auto"), ("--dry-run", LISTING, "1", "auto")):
            with self.subTest(args):
                tree = self.tree(lines)
                code, out, err = tree.run(*args)
                self.assertEqual(code, 45, err)
                self.assertEqual(err.splitlines(), [
                    "loftwick: " + LISTING + ": the listing does not tell the fields before the "
                    "description (at best 2 of 4 lines agree): 3 fields on 2 lines, as in "
                    "\"GAME.ZIP 12345 01-02-95 A game\"; 1 field on 2 lines, as in \"EDIT.ZIP "
                    "Edit\"; nothing was written: give FIELDS as a number"])
                self.assertFalse(tree.exists("c/RG/DATA/GAMES.DIR"))
                self.assertFalse(tree.exists("c/RG/DATA/EXTENDED.DAT"))
                self.assertEqual(tree.read("c/RG/LOGS/SYSOP.LOG"), b"")
                # The screen says it short, over two rows.
                self.assertIn(LISTING + ": the listing does not tell the fields before the "
                              "description;\n nothing was written.\n", out)

    def test_a_listing_that_names_no_file_of_the_area_is_refused(self):
        tree = self.tree(["OTHER.ZIP 12345 01-02-95 Not here", "   Continued"])
        code, _, err = tree.run(LISTING, "1", "auto")
        self.assertEqual(code, 45, err)
        self.assertIn("(no line names a file of the area with fields LOFTWICK can weigh); "
                      "nothing was written", err)
        self.assertFalse(tree.exists("c/RG/DATA/GAMES.DIR"))

    def test_the_dry_run_and_the_report_say_what_was_found(self):
        tree = self.tree(FORMS[2][2])
        report = tree.path("run.json")
        code, out, err = tree.run("--dry-run", "--report", report, LISTING, "1", "auto")
        self.assertEqual(code, 0, err)
        lines = out.splitlines()
        # In the transcript before the run's screens, and at the head of the list of records
        # after the summary line.
        summary_at = [n for n, line in enumerate(lines) if line.startswith("loftwick: dry run")]
        self.assertEqual(len(summary_at), 1, out)
        self.assertIn(found_line(3, 3, 3), lines[:summary_at[0]])
        self.assertEqual(lines[summary_at[0] + 1], found_line(3, 3, 3))
        document = report_schema.load_report(report)
        self.assertEqual(report_schema.problems(document), [])
        run = document["runs"][0]
        self.assertEqual(run["fields_before_description"], 3)
        self.assertEqual(run["fields_found"], {"count": 3, "lines_agreeing": 3,
                                               "lines_judged": 3, "said": found_line(3, 3, 3)})

    def test_a_whole_disc_judges_each_area_on_its_own(self):
        areas = [("One", "ONE", "D:\\ONE\\"), ("Three", "THREE", "D:\\THREE\\"),
                 ("Mixed", "MIXED", "D:\\MIXED\\")]
        listings = {"ONE": FORMS[0][2], "THREE": FORMS[2][2],
                    "MIXED": ["GAME.ZIP 12345 01-02-95 A game", "EDIT.ZIP Edit"]}

        def disc():
            tree = Tree(areas=areas)
            self.trees.append(tree)
            for directory, lines in listings.items():
                for name, size, day in AREA_FILES:
                    tree.write("cdrom/%s/%s" % (directory, name), b"x" * size)
                    stamp = day_stamp(*day)
                    os.utime(tree.path("cdrom/%s/%s" % (directory, name)), (stamp, stamp))
                tree.write("cdrom/%s/FILES.BBS" % directory,
                           ("\r\n".join(lines) + "\r\n").encode("cp437"))
            return tree

        whole, single = disc(), disc()
        report = whole.path("disc.json")
        code, out, err = whole.run("--report", report, "--cd", "D:\\", "auto")
        self.assertEqual(code, 45, err)
        for args in (("D:\\ONE\\FILES.BBS", "1", "1"), ("D:\\THREE\\FILES.BBS", "2", "3")):
            code, _, single_err = single.run(*args)
            self.assertEqual(code, 0, single_err)
        for name in ("c/RG/DATA/ONE.DIR", "c/RG/DATA/THREE.DIR", "c/RG/DATA/EXTENDED.DAT"):
            self.assertEqual(whole.read(name), single.read(name), name)
        self.assertFalse(whole.exists("c/RG/DATA/MIXED.DIR"))
        errors = err.splitlines()
        self.assertIn("loftwick: " + found_line(1, 3, 3, "D:\\ONE\\FILES.BBS"), errors)
        self.assertIn("loftwick: " + found_line(3, 3, 3, "D:\\THREE\\FILES.BBS"), errors)
        self.assertEqual(len([e for e in errors if "D:\\MIXED\\FILES.BBS: the listing does not "
                              "tell" in e]), 1, err)
        self.assertIn("   3  Mixed                           refused: D:\\MIXED\\FILES.BBS "
                      "(standard error says why)", out.splitlines())
        document = report_schema.load_report(report)
        self.assertEqual(report_schema.problems(document), [])
        runs = {run["area_name"]: run for run in document["runs"]}
        self.assertEqual(runs["One"]["fields_found"]["count"], 1)
        self.assertEqual(runs["Mixed"]["fields_found"]["count"], None)
        self.assertEqual(runs["Mixed"]["exit_code"], 45)
        self.assertEqual(document["exit_code"], 45)


if __name__ == "__main__":
    unittest.main()
