"""The program's own ends without a terminal: the transcript and the exit codes."""
import os
import subprocess
import unittest

from bbstree import BINARY, Tree

NO_FIELDS = 'There is always at least "1" Field before the Description!!!'


class StartupWithoutTerminal(unittest.TestCase):
    def setUp(self):
        self.tree = Tree()
        self.tree.listing(["", "   indented", "GAME.ZIP 01/12/94 A game"])

    def tearDown(self):
        self.tree.cleanup()

    def test_transcript_has_no_escape_sequences_and_one_line_per_screen_line(self):
        code, out, _ = self.tree.run(stdin=b"q\n")
        self.assertEqual(code, 0)
        self.assertNotIn("\x1b", out)
        lines = out.splitlines()
        self.assertIn("LOFTWICK v3.1 (04-10-95)", lines)
        self.assertIn("Enter Complete Path & Filename to CD's (FILES.BBS, or equal) file, (Q)uit,",
                      lines)
        self.assertIn("Path & Filename : q", lines)

    def test_quit_answers(self):
        for answer in (b"Q\n", b"q\n", b"\n", b"q\r\n"):
            code, out, _ = self.tree.run(stdin=answer)
            self.assertEqual(code, 0, answer)
            self.assertNotIn("DOES NOT exist", out, answer)

    def test_q_at_the_area_prompt_ends_a_run_whose_listing_is_fixed(self):
        # The start of the cycle asks nothing there: Q ends the program, nothing written.
        for args in (["D:\\FILES\\FILES.BBS", "0", "2"], ["--scan", "0"]):
            with self.subTest(args=args):
                code, out, err = self.tree.run(*args, stdin=b"Q\r\n")
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(out.count(">=Continue Listing :"), 1)
                self.assertFalse(self.tree.exists("c/RG/DATA/GAMES.DIR"))

    def test_an_escape_sequence_typed_at_a_prompt_leaves_nothing(self):
        for sequence in (b"\x1b]0;x\x07", b"\x1b]0;x\x1b\\", b"\x1b[31m", b"\x1b(B"):
            with self.subTest(sequence):
                code, out, _ = self.tree.run(stdin=sequence + b"q\n")
                self.assertEqual(code, 0)
                self.assertIn("Path & Filename : q", out.splitlines())
                self.assertNotIn("DOES NOT exist", out)

    def test_missing_listing_at_the_prompt(self):
        code, out, _ = self.tree.run(stdin=b"D:\\FILES\\NOPE.BBS\n")
        self.assertEqual(code, 0)
        self.assertIn("D:\\FILES\\NOPE.BBS DOES NOT exist!!!", out.splitlines())

    def test_explanation_screen_and_fields_answers(self):
        for answer in (b"0\n", b"-1\n", b"abc\n", b"2 \n"):
            code, out, _ = self.tree.run(stdin=b"D:\\FILES\\FILES.BBS\n" + answer)
            self.assertEqual(code, 0, answer)
            lines = out.splitlines()
            self.assertIn("GAME.ZIP 01/12/94 A game", lines)
            self.assertIn("If the above line looked like this:", lines)
            self.assertIn(("Fields BEFORE Description: " + answer.decode()).rstrip(), lines)
            self.assertEqual(lines[-1], NO_FIELDS)

    def test_end_of_input_while_waiting_ends_with_255(self):
        code, out, _ = self.tree.run(stdin=b"")
        self.assertEqual(code, 255)
        self.assertIn("^C", out)

    def test_unattended_without_fields(self):
        code, out, _ = self.tree.run("D:\\FILES\\FILES.BBS", "1")
        self.assertEqual(code, 0)
        self.assertIn(NO_FIELDS, out)
        self.assertFalse(self.tree.exists("c/RG/DATA/GAMES.DIR"))

    def test_a_field_count_below_1_on_the_command_line_is_named_on_standard_error(self):
        # Cron mails standard error only, and the exit code is the program's own end.
        fix = (": nothing was entered; give the number of fields before the description, the "
               "file name included (2 for FILENAME.ZIP 01/12/94 The description), or auto\n")
        cases = [
            (("D:\\FILES\\FILES.BBS", "1"), "the field count is missing from the command line"),
            (("D:\\FILES\\FILES.BBS", "1", "0"),
             "the field count on the command line is 0, not 1 or more"),
            (("D:\\FILES\\FILES.BBS", "0", "-1"),
             "the field count on the command line is -1, not 1 or more"),
            (("--cd", "D:\\", "0"), "the field count on the command line is 0, not 1 or more"),
        ]
        for args, said in cases:
            with self.subTest(args=args):
                code, out, err = self.tree.run(*args)
                self.assertEqual(code, 0)
                self.assertIn(NO_FIELDS, out)
                self.assertEqual(err, "loftwick: " + said + fix)
                self.assertFalse(self.tree.exists("c/RG/DATA/GAMES.DIR"))
        # Answered at the prompt, the count is the sysop's own choice to end.
        code, _, err = self.tree.run(stdin=b"D:\\FILES\\FILES.BBS\n0\n")
        self.assertEqual((code, err), (0, ""))

    def test_startup_failures_report_runtime_errors(self):
        cases = [
            ("missing loftwick.cfg", lambda t: __import__("os").remove(t.path("loftwick.cfg")), 2),
            ("missing renegade.dat",
             lambda t: __import__("os").remove(t.path("c/RG/RENEGADE.DAT")), 2),
        ]
        for name, damage, number in cases:
            with self.subTest(name):
                tree = Tree()
                try:
                    damage(tree)
                    code, out, err = tree.run(stdin=b"q\n")
                    self.assertEqual(code, number)
                    self.assertRegex(out, r"Runtime error %03d at [0-9A-F]{4}:[0-9A-F]{4}\.\r\n"
                                     % number)
                    self.assertIn("loftwick:", err)
                finally:
                    tree.cleanup()

    def test_a_cfg_with_linux_or_old_mac_line_ends_is_read_as_a_dos_one(self):
        for cfg in (b"C:\\RG\\\n1\n0\n", b"C:\\RG\\\r1\r0\r", b"C:\\RG\\\n1\r\n0"):
            with self.subTest(cfg):
                tree = Tree(cfg=cfg)
                self.addCleanup(tree.cleanup)
                code, out, err = tree.run(stdin=b"q\n")
                self.assertEqual(code, 0, err)
                self.assertEqual(err, "")
                self.assertIn("Path & Filename : q", out.splitlines())

    def test_settings_are_echoed_with_their_control_bytes_escaped(self):
        self.tree.env["LOFTWICK_PAUSE_MS"] = "\x1b]0;x\x07"
        self.tree.env["LOFTWICK_DRIVES"] += ";\x1b[2J"
        code, _, err = self.tree.run(stdin=b"q\n")
        self.assertEqual(code, 0)
        self.assertNotRegex(err, "[\x00-\x09\x0b-\x1f\x7f]")
        lines = err.splitlines()
        self.assertIn("loftwick: LOFTWICK_PAUSE_MS=\\x1B]0;x\\x07 is not a number of "
                      "milliseconds from 0 to 60000; using 500", lines)
        self.assertTrue(any(line.startswith('loftwick: LOFTWICK_DRIVES: cannot use "\\x1B[2J"')
                            for line in lines), err)

    def test_each_programs_help_fits_a_terminal_of_80_columns(self):
        view = os.path.join(os.path.dirname(BINARY), "..", "view", "loftwick-view")
        for program in (BINARY, view):
            with self.subTest(program=os.path.basename(program)):
                out = subprocess.run([program, "--help"], capture_output=True, check=True,
                                     timeout=30).stdout.decode("utf-8")
                for number, line in enumerate(out.splitlines(), 1):
                    self.assertLessEqual(len(line), 80, "line %d: %s" % (number, line))

    def test_help_and_version_only_as_the_sole_parameter(self):
        code, out, _ = self.tree.run("--version")
        self.assertEqual(code, 0)
        self.assertRegex(out, r"^loftwick \d+\.\d+\.\d+")
        code, out, _ = self.tree.run("--help")
        self.assertEqual(code, 0)
        self.assertIn("LOFTWICK_DRIVES", out)
        # Each form of the command line, a scanned whole disc among them.
        self.assertIn("\n       loftwick --scan [--diz | --diz=prefer] --cd ROOT\n", out)
        # Any other command line means what it always means: here a listing named "-x.bbs".
        self.tree.write("-x.bbs", b"NOPE.ZIP 01/01/94 x\r\n")
        code, out, _ = self.tree.run("-x.bbs", "1", "2")
        self.assertEqual(code, 0)
        self.assertIn("NOPE.ZIP does not exist in D:\\FILES\\", out.splitlines())
        # With other words they are refused, as no ListPath.
        code, out, err = self.tree.run("--help", "1", "2")
        self.assertEqual(code, 64)
        self.assertEqual(err, "loftwick: --help stands alone, with no other word; "
                              "see loftwick --help\n")

    def test_a_refused_command_line_is_one_line_and_the_usage_exit(self):
        cases = [
            ("--listing", "FILES.BBS", "D:\\FILES\\FILES.BBS", "1", "2"),
            ("--cd", "D:\\"),
            ("--report",),
            ("--dry-run", "--dry-run", "D:\\FILES\\FILES.BBS", "1", "2"),
        ]
        for args in cases:
            with self.subTest(args):
                code, out, err = self.tree.run(*args)
                self.assertEqual(code, 64)
                self.assertEqual(out, "")
                self.assertRegex(err, r"^loftwick: [^\n]+; see loftwick --help\n$")
        self.assertFalse(self.tree.exists("c/RG/DATA/GAMES.DIR"))
        # "--" ends the options: a listing whose name is an option's.
        self.tree.write("--scan", b"NOPE.ZIP 01/01/94 x\r\n")
        code, out, _ = self.tree.run("--", "--scan", "1", "2")
        self.assertEqual(code, 0)
        self.assertIn("NOPE.ZIP does not exist in D:\\FILES\\", out.splitlines())

    def test_unmapped_drive_names_the_setting(self):
        self.tree.env["LOFTWICK_DRIVES"] = ""
        code, out, err = self.tree.run(stdin=b"q\n")
        self.assertEqual(code, 3)
        self.assertIn("LOFTWICK_DRIVES", err)
        # Also where the failure is one the program passes over: a listing on drive D:.
        self.tree.env["LOFTWICK_DRIVES"] = f"C={self.tree.c}"
        code, out, err = self.tree.run("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0)
        self.assertIn("D:\\FILES\\FILES.BBS DOES NOT exist!!!", out.splitlines())
        # The whole setting to use, the mapping there is kept, quoted for the shell.
        self.assertIn(f"drive D: is not mapped; set LOFTWICK_DRIVES='C={self.tree.c};D=/path/for/D'",
                      err)


if __name__ == "__main__":
    unittest.main()
