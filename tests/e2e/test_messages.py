"""The usual first mistakes of a sysop: the report the screen shows, then one line on
standard error that names the cause, "loftwick: ...", on the real binary."""
import os
import unittest

from bbstree import Tree

LISTING = "D:\\FILES\\FILES.BBS"


class CauseAfterTheReport(unittest.TestCase):
    """Each stop keeps its report and exit code; the last line of standard error says what
    to change."""

    def run_tree(self, tree, *args, stdin=b""):
        self.addCleanup(tree.cleanup)
        tree.listing(["GAME.ZIP 01/12/94 A game"])
        tree.cd_file("GAME.ZIP", 300)
        return tree.run(*args, stdin=stdin)

    def test_each_cause(self):
        three_areas = [("Games", "GAMES", "D:\\FILES\\"), ("Tools", "TOOLS", "D:\\FILES\\"),
                       ("Text", "TEXT", "D:\\FILES\\")]
        cases = [
            ("BbsHomePath without its separator", dict(cfg=b"C:\\RG\r\n1\r\n0\r\n"), "1", 2,
             "BbsHomePath (line 1 of loftwick.cfg) is C:\\RG, without its trailing \\: it must "
             "end in one, C:\\RG\\, since renegade.dat is appended to it as it stands"),
            ("UploaderNumber past the last user",
             dict(cfg=b"C:\\RG\\\r\n1\r\n5\r\n", users=("A", "B", "C")), "1", 100,
             "UploaderNumber (line 3 of loftwick.cfg) is 5, past the end of users.dat: "
             "users.dat holds 3 users, 0 to 2"),
            ("UploaderNumber below 0",
             dict(cfg=b"C:\\RG\\\r\n1\r\n-1\r\n", users=("A", "B", "C")), "1", 25,
             "UploaderNumber (line 3 of loftwick.cfg) is -1, below 0: it is a record number, "
             "and users.dat holds 3 users, 0 to 2"),
            ("a comment for a first line", dict(cfg=b"# my board\r\nC:\\RG\\\r\n1\r\n"), "1", 2,
             "BbsHomePath (line 1 of loftwick.cfg) is \"# my board\": the first line is "
             "BbsHomePath, the directory of renegade.dat, and loftwick.cfg takes no comments"),
            ("an area past the last", dict(areas=three_areas), "9", 100,
             "area 9 is past the last area: the BBS has 3 file areas in C:\\RG\\DATA\\fbases.dat"),
        ]
        for name, tree_args, area, code, cause in cases:
            with self.subTest(name):
                got, out, err = self.run_tree(Tree(**tree_args), LISTING, area, "2")
                self.assertEqual(got, code)
                self.assertIn(f"Runtime error {code:03d} at ", out)
                lines = err.splitlines()
                self.assertRegex(lines[-2], r"^loftwick: (open|read) of .* failed: error ")
                self.assertEqual(lines[-1], "loftwick: " + cause)

    def test_drives_separated_with_a_comma_say_to_use_a_semicolon(self):
        tree = Tree()
        tree.env["LOFTWICK_DRIVES"] = f"C={tree.c},D={tree.cd}"
        code, out, err = self.run_tree(tree, LISTING, "1", "2")
        self.assertEqual(code, 3)
        self.assertIn("Runtime error 003 at ", out)
        self.assertIn(f'loftwick: LOFTWICK_DRIVES: "C={tree.c},D={tree.cd}" maps one drive to a '
                      f'directory that names another: drives are separated with ";", as in '
                      f'C={tree.c};D={tree.cd}', err.splitlines())

    def test_a_native_bbs_home_path_without_its_slash(self):
        tree = Tree()
        tree.write("loftwick.cfg", f"{tree.c}/RG\r\n1\r\n0\r\n".encode())
        code, _, err = self.run_tree(tree, LISTING, "1", "2")
        self.assertEqual(code, 2)
        self.assertIn(f"it must end in one, {tree.c}/RG/, since renegade.dat", err)

    def test_no_cause_is_guessed_when_the_separator_would_not_help(self):
        code, _, err = self.run_tree(Tree(cfg=b"C:\\NOWHERE\r\n1\r\n0\r\n"), LISTING, "1", "2")
        self.assertEqual(code, 2)
        self.assertEqual(len(err.splitlines()), 1, err)
        self.assertIn("open of C:\\NOWHERErenegade.dat", err)

    def test_a_missing_loftwick_cfg_names_the_directory_looked_in(self):
        tree = Tree()
        os.remove(tree.path("loftwick.cfg"))
        code, out, err = self.run_tree(tree, LISTING, "1", "2")
        self.assertEqual(code, 2)
        self.assertIn("Runtime error 002 at ", out)
        self.assertEqual(err.splitlines()[-1],
                         f"loftwick: no loftwick.cfg in {os.path.realpath(tree.root)}: it is "
                         "read from the directory loftwick is started in")

    def test_a_missing_sysop_log_says_it_is_never_created(self):
        tree = Tree()
        os.remove(tree.path("c/RG/LOGS/SYSOP.LOG"))
        code, out, err = self.run_tree(tree, LISTING, "1", "2")
        self.assertEqual(code, 2)
        self.assertIn("Runtime error 002 at ", out)
        lines = err.splitlines()
        self.assertRegex(lines[-2], r"^loftwick: open of C:\\RG\\LOGS\\sysop\.log .* failed: ")
        self.assertEqual(lines[-1], "loftwick: no sysop.log in C:\\RG\\LOGS\\, the LogsPath of "
                         "renegade.dat: LOFTWICK appends to the BBS's log but never creates it; "
                         "check LogsPath, or create an empty sysop.log there")
        self.assertFalse(tree.exists("c/RG/LOGS/SYSOP.LOG"))

    def test_an_empty_loftwick_cfg_is_named(self):
        tree = Tree(cfg=b"")
        code, _, err = self.run_tree(tree, LISTING, "1", "2")
        self.assertEqual(code, 2)  # renegade.dat is looked for in the current directory
        self.assertIn(f"loftwick: loftwick.cfg in {os.path.realpath(tree.root)} is empty: "
                      "BbsHomePath is taken as empty, so renegade.dat is looked for in that "
                      "directory, and MinFilePoints and UploaderNumber as 0", err.splitlines())


class MissingListing(unittest.TestCase):
    """A listing that is not there: the screen says so, the exit code stays 0 (the BBS's own
    batch files may test it), and standard error names the path as given and as this
    machine looked it up, in every mode. An unattended run from cron thus mails it."""

    def setUp(self):
        self.tree = Tree()
        self.native = os.path.join(self.tree.cd, "FILES", "NOPE.BBS")
        self.line = (f"loftwick: the listing D:\\FILES\\NOPE.BBS does not exist (looked for as "
                     f"{self.native})")

    def tearDown(self):
        self.tree.cleanup()

    def test_every_mode(self):
        modes = [
            ("unattended", ("D:\\FILES\\NOPE.BBS", "1", "2"), b"", 0),
            ("interactive", (), b"D:\\FILES\\NOPE.BBS\n", 0),
            # Asked for the area again after each key, until the input ends.
            ("fixed listing", ("D:\\FILES\\NOPE.BBS", "0", "2"), b"1\n\n1\n\n", 255),
        ]
        for name, args, stdin, code in modes:
            with self.subTest(name):
                got, out, err = self.tree.run(*args, stdin=stdin)
                self.assertEqual(got, code)
                self.assertIn("D:\\FILES\\NOPE.BBS DOES NOT exist!!!", out.splitlines())
                self.assertEqual(err.splitlines(), [self.line])

    def test_a_drive_not_mapped_gives_the_setting_to_use(self):
        self.tree.env["LOFTWICK_DRIVES"] = f"C={self.tree.c}"
        code, _, err = self.tree.run("D:\\FILES\\NOPE.BBS", "1", "2")
        self.assertEqual(code, 0)
        self.assertEqual(err.splitlines(),
                         ["loftwick: the listing D:\\FILES\\NOPE.BBS does not exist: drive D: is "
                          f"not mapped; set LOFTWICK_DRIVES='C={self.tree.c};D=/path/for/D'"])

    def test_a_good_run_writes_nothing_to_standard_error(self):
        self.tree.listing(["GAME.ZIP 01/12/94 A game"])
        self.tree.cd_file("GAME.ZIP", 300)
        code, _, err = self.tree.run(LISTING, "1", "2")
        self.assertEqual(code, 0)
        self.assertEqual(err, "")


class ScanOfALinkOut(unittest.TestCase):
    def test_a_link_out_of_the_area_is_counted_missing_and_named_once(self):
        tree = Tree()
        self.addCleanup(tree.cleanup)
        tree.cd_file("GAME.ZIP", 300)
        tree.write("secret/PASSWD", b"root:x:0:0\n")
        os.symlink(tree.path("secret/PASSWD"), tree.path("cdrom/FILES/PASSWD.ZIP"))
        code, out, err = tree.run("--scan", "1")
        self.assertEqual(code, 0, err)
        self.assertEqual(len(tree.read("c/RG/DATA/GAMES.DIR")), 146)
        self.assertRegex(out.splitlines()[-1], r"^loftwick: 2 entries read, 1 files added, "
                                               r"1 missing, 0 already listed, ")
        named = [line for line in err.splitlines() if "PASSWD" in line]
        self.assertEqual(named, ["loftwick: D:\\FILES\\PASSWD.ZIP (%s) is a symbolic link to "
                                 "%s, outside the area's directory: taken as missing"
                                 % (tree.path("cdrom/FILES/PASSWD.ZIP"),
                                    os.path.realpath(tree.path("secret/PASSWD")))], err)


if __name__ == "__main__":
    unittest.main()
