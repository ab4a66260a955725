"""The command line on the real binary: a mistyped or misplaced word is refused before
anything is read, shown or written; numbers that cannot be taken are named on standard
error, where cron's mail shows them."""
import os
import unittest

from bbstree import Tree

LISTING = "D:\\FILES\\FILES.BBS"


class RefusedBeforeAnythingIsRead(unittest.TestCase):
    def setUp(self):
        self.tree = Tree()
        self.tree.cd_file("GAME.ZIP", 100)
        self.tree.listing(["GAME.ZIP 01/12/94 A game"])

    def tearDown(self):
        self.tree.cleanup()

    def assert_refused(self, args, line):
        # Without loftwick.cfg a run that read anything would end with runtime error 002.
        os.rename(self.tree.path("loftwick.cfg"), self.tree.path("loftwick.cfg.away"))
        try:
            code, out, err = self.tree.run(*args)
        finally:
            os.rename(self.tree.path("loftwick.cfg.away"), self.tree.path("loftwick.cfg"))
        self.assertEqual(code, 64, err)
        self.assertEqual(out, "")
        self.assertEqual(err, "loftwick: " + line + "\n")
        self.assertFalse(self.tree.exists("c/RG/DATA/GAMES.DIR"))
        self.assertEqual(self.tree.read("c/RG/LOGS/SYSOP.LOG"), b"")

    def test_a_word_after_the_last_parameter(self):
        before = ": options go before the parameters; see loftwick --help"
        cases = [
            ((LISTING, "1", "2", "--dry-run"),
             "--dry-run stands after FieldsBeforeDescription, the last parameter" + before),
            ((LISTING, "1", "2", "x"),
             "x stands after FieldsBeforeDescription, the last parameter" + before),
            ((LISTING, "--dry-run", "1", "2"), "--dry-run stands after ListPath" + before),
            (("--scan", "1", "--diz"), "--diz stands after AreaNumber, the last parameter" + before),
        ]
        for args, line in cases:
            with self.subTest(args):
                self.assert_refused(args, line)

    def test_an_unknown_option_names_the_nearest(self):
        tail = "; loftwick --help lists them"
        cases = [
            (("--dryrun", LISTING, "1", "2"), "unknown option --dryrun (did you mean --dry-run?)"),
            (("--diz=prefered", LISTING, "1", "2"),
             "unknown option --diz=prefered (did you mean --diz=prefer?)"),
            (("--scna", "1"), "unknown option --scna (did you mean --scan?)"),
            (("--quiet", LISTING, "1", "2"), "unknown option --quiet"),
        ]
        for args, line in cases:
            with self.subTest(args):
                self.assert_refused(args, line + tail)

    def test_a_mistyped_number_where_no_one_is_asked(self):
        digits = " is not a number (decimal digits, or hexadecimal after $); see loftwick --help"
        cases = [
            ((LISTING, "1x", "2"), "AreaNumber 1x" + digits),
            ((LISTING, "1", "2x"), "FieldsBeforeDescription 2x" + digits),
            (("--cd", "D:\\", "two"), "--cd FIELDS two" + digits),
            (("--scan", "1.0"), "AreaNumber 1.0" + digits),
        ]
        for args, line in cases:
            with self.subTest(args):
                self.assert_refused(args, line)

    def test_what_still_works(self):
        # "--" ends the options, and a ListPath may begin with one "-".
        for name, args in (("-x.bbs", ("-x.bbs", "1", "2")),
                           ("--x.bbs", ("--", "--x.bbs", "1", "2"))):
            with self.subTest(args):
                self.tree.write(name, b"NOPE.ZIP 01/01/94 x\r\n")
                code, out, err = self.tree.run(*args)
                self.assertEqual(code, 0, err)
                self.assertIn("NOPE.ZIP does not exist in D:\\FILES\\", out.splitlines())
        # Text for the area number asks for the area, as it always has (until the input ends).
        code, out, _ = self.tree.run(LISTING, "ask", "2")
        self.assertEqual(code, 255)
        self.assertIn("Upload CD to File Area", out)


class DosPathsTheShellTookTheBackslashesOf(unittest.TestCase):
    """What bash leaves of D:\\FILES\\FILES.BBS and of --cd D:\\ 2 typed without quotes."""

    def setUp(self):
        self.tree = Tree()

    def tearDown(self):
        self.tree.cleanup()

    def test_a_listing_path_without_its_backslashes_says_to_quote_it(self):
        code, out, err = self.tree.run("D:FILESFILES.BBS", "1", "2")
        self.assertEqual(code, 0)  # a missing listing, as the host's tools end on one
        self.assertIn("D:FILESFILES.BBS DOES NOT exist!!!", out.splitlines())
        self.assertIn("loftwick: the listing D:FILESFILES.BBS has a drive but no \\: the shell "
                      "may have removed its backslashes; put the path in single quotes, as in "
                      "'D:\\GAMES\\FILES.BBS'", err.splitlines())
        # A missing listing that has its separators gets no such line.
        _, _, err = self.tree.run("D:\\FILES\\NOPE.BBS", "1", "2")
        self.assertNotIn("single quotes", err)

    def test_a_whole_disc_root_without_its_backslash(self):
        code, out, err = self.tree.run("--cd", "D: 2")
        self.assertEqual(code, 64)
        self.assertEqual(out, "")
        self.assertEqual(err, "loftwick: --cd ROOT is \"D: 2\": the shell took the backslash and "
                              "the blank after it for a blank in one word; put ROOT in single "
                              "quotes, as in --cd 'D:\\' 2; see loftwick --help\n")
        code, out, err = self.tree.run("--cd", "D:GAMESARCADE", "2")
        self.assertEqual(code, 44)  # no area lies there
        self.assertIn("Areas under D:GAMESARCADE: 0", out.splitlines())
        self.assertIn("loftwick: --cd ROOT D:GAMESARCADE has a drive but no \\: the shell may have "
                      "removed its backslashes; put the path in single quotes, as in "
                      "'D:\\GAMES\\FILES.BBS'", err.splitlines())


class NumbersOutOfRange(unittest.TestCase):
    def test_each_is_named_on_standard_error(self):
        cases = [
            (None, (LISTING, "70000", "2"), "The area number 70000 is out of range (-32768 to 32767)"),
            (None, (LISTING, "1", "70000"),
             "FieldsBeforeDescription 70000 is out of range (-32768 to 32767)"),
            (b"C:\\RG\\\r\n300\r\n0\r\n", (LISTING, "1", "2"),
             "MinFilePoints (line 2 of loftwick.cfg) 300 is out of range (0 to 255)"),
            (b"C:\\RG\\\r\n1\r\n-40000\r\n", (LISTING, "1", "2"),
             "UploaderNumber (line 3 of loftwick.cfg) -40000 is out of range (-32768 to 32767)"),
        ]
        for cfg, args, line in cases:
            with self.subTest(args=args, cfg=cfg):
                tree = Tree(cfg=cfg)
                self.addCleanup(tree.cleanup)
                code, out, err = tree.run(*args)
                self.assertEqual(code, 1)
                self.assertIn(line, out)
                self.assertEqual(err, "loftwick: " + line + "\n")
                self.assertFalse(tree.exists("c/RG/DATA/GAMES.DIR"))


if __name__ == "__main__":
    unittest.main()
