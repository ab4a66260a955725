"""The screens of the real binary in a real terminal (tmux): texts, rows and colours."""
import os
import tempfile
import unittest

from bbstree import BINARY, Tree, faketime_env
from tmux_screen import TmuxScreen

NO_FIELDS = 'There is always at least "1" Field before the Description!!!'


class Program(TmuxScreen):
    """loftwick in a terminal, run by a shell that writes its exit status to a file and then
    holds the pane, so the last screen and the shell's line below it can be read."""

    def __init__(self, args, env, cwd, width=80, height=30):
        self.status_path = tempfile.mktemp(prefix="loftwick-status-")
        script = 'trap "" INT; "$@"; code=$?; echo "exit=$code PROMPT"; echo $code > "%s"; sleep 60' % (
            self.status_path)
        # Only the program has its clock fixed: the shell around it is killed with the
        # session, and faketime's library would leave its shared memory behind.
        faked = [f"{k}={v}" for k, v in faketime_env().items()]
        super().__init__(["sh", "-c", script, "sh", "env", *faked, BINARY, *args], width=width,
                         height=height, env=env, cwd=cwd)

    def exit_code(self):
        try:
            with open(self.status_path) as f:
                return int(f.read())
        except (OSError, ValueError):
            return None

    def kill(self):
        super().kill()
        if os.path.exists(self.status_path):
            os.unlink(self.status_path)


def areas(count):
    return [(f"|0{n % 10}Area ^3{n}", f"AREA{n}", "D:\\FILES\\") for n in range(1, count + 1)]


class ScreenTest(unittest.TestCase):
    def assertRow(self, grid, row, text):
        self.assertEqual(grid.row_text(row).rstrip(), text.rstrip())


class TerminalTest(ScreenTest):
    def setUp(self):
        self.tree = Tree()
        self.tree.listing(["", "  indented", "GAME.ZIP 01/12/94 A game \x1b[2J\x07 with bytes"])

    def tearDown(self):
        self.tree.cleanup()

    def screen(self, *args, width=80, height=30):
        return Program(args, self.tree.env, self.tree.root, width=width, height=height)

    def test_listing_prompt_layout_and_quit(self):
        for answer in ("q", "Q", ""):
            with self.subTest(answer=answer), self.screen() as s:
                s.wait_for("Path & Filename :")
                s.send_text(answer)
                s.send_enter()
                self.assertEqual(s.wait_exit(), 0)
                g = s.capture()
                self.assertRow(g, 1, "LOFTWICK v3.1 (04-10-95)")
                self.assertEqual((g.colour(1, 1), g.colour(15, 1)), (9, 11))
                self.assertRow(g, 12, "Enter Complete Path & Filename to CD's (FILES.BBS, or "
                                      "equal) file, (Q)uit,")
                self.assertEqual([g.colour(c, 12) for c in (1, 41, 60, 69, 70)], [9, 11, 9, 11, 9])
                self.assertRow(g, 13, "Path & Filename : " + answer)
                self.assertEqual(g.colour(1, 13), 9)
                if answer:
                    self.assertEqual(g.colour(19, 13), 11)

    def test_explanation_screen_and_fields_answers(self):
        self.tree.cd_file("GAME.ZIP", 100)  # beside the listing: the count can be told
        for answer in ("0", "-1", "abc", "2 "):
            with self.subTest(answer=answer), self.screen() as s:
                s.wait_for("Path & Filename :")
                s.send_text("D:\\FILES\\FILES.BBS")
                s.send_enter()
                g = s.wait_for("Fields BEFORE Description:")
                # The sample line's ESC and BEL are shown as glyphs, never sent raw.
                self.assertRow(g, 8, "GAME.ZIP 01/12/94 A game ←[2J• with bytes")
                self.assertEqual(g.colour(1, 8), 14)
                self.assertRow(g, 10, "By checking the above line (which is the first line in "
                                      "the File you")
                self.assertRow(g, 13, "If the above line looked like this:")
                self.assertRow(g, 14, "FILENAME.ZIP 01/12/94 I am the description for this "
                                      "file.")
                self.assertEqual((g.colour(1, 13), g.colour(1, 14)), (9, 14))
                self.assertRow(g, 16, 'You would specify "2" for Fields BEFORE the '
                                      'Description, because')
                self.assertRow(g, 18, "LOFTWICK reads 2 fields here")
                self.assertEqual(g.colour(1, 18), 9)  # light blue, as rows 17 and 19
                s.send_text(answer)
                g = s.wait_for("Fields BEFORE Description: " + answer.strip())
                self.assertEqual(g.colour(28, 19), 9)  # the answer is typed in colour 9
                s.send_enter()
                self.assertEqual(s.wait_exit(), 0)
                g = s.capture()
                self.assertRow(g, 12, NO_FIELDS)
                self.assertEqual(g.colour(1, 12), 7)

    def test_missing_listing_message(self):
        with self.screen() as s:
            s.wait_for("Path & Filename :")
            s.send_text("D:\\FILES\\NOPE.BBS")
            s.send_enter()
            self.assertEqual(s.wait_exit(), 0)
            self.assertRow(s.capture(), 12, "D:\\FILES\\NOPE.BBS DOES NOT exist!!!")

    def test_ctrl_c_at_a_prompt_ends_with_255_and_restores_the_terminal(self):
        with self.screen() as s:
            s.wait_for("Path & Filename :")
            s.send_text("D:\\FI")
            s.send_ctrl_c()
            g = s.wait_for("PROMPT")
            self.assertIn("^C", g.row_text(13))
            self.assertIn("exit=255 PROMPT", g.text())
            # The shell's prompt comes below the 25 rows of the last screen.
            self.assertGreaterEqual(g.find("PROMPT")[1], 26)
            self.assertRow(g, 1, "LOFTWICK v3.1 (04-10-95)")

    def test_draws_in_the_top_left_of_a_larger_terminal(self):
        with self.screen(width=100, height=30) as s:
            g = s.wait_for("Path & Filename :")
            self.assertEqual(g.find("Path & Filename :"), (1, 13))
            s.send_text("q")
            s.send_enter()
            g = s.wait_for("PROMPT")
            self.assertIn("exit=0 PROMPT", g.text())


class SuspendInTerminal(ScreenTest):
    """Ctrl-Z and fg in an interactive shell with job control."""

    def setUp(self):
        self.tree = Tree()
        self.tree.listing(["GAME.ZIP 01/12/94 A game"])

    def tearDown(self):
        self.tree.cleanup()

    def test_ctrl_z_gives_the_shell_its_terminal_and_fg_draws_the_screen_again(self):
        env = dict(self.tree.env, PS1="SHELL> ")
        with TmuxScreen(["bash", "--norc", "--noprofile", "-i"], width=80, height=30, env=env,
                        cwd=self.tree.root) as s:
            s.wait_for("SHELL> ")
            s.send_text(BINARY)
            s.send_enter()
            s.wait_for("Path & Filename :")
            s.send_text("D:\\FI")
            s.wait_for("Path & Filename : D:\\FI")
            s.send_key("C-z")
            g = s.wait_for("Stopped")
            self.assertGreaterEqual(g.find("Stopped")[1], 26, "the shell wrote over the screen")
            self.assertRow(g, 1, "LOFTWICK v3.1 (04-10-95)")
            s.send_text("echo \"mode: $(stty -a | tr ' ;' '\\n\\n' | grep -E '^-?(icanon|echo)$' "
                        "| tr '\\n' ' ')\"")
            s.send_enter()
            s.wait_for("mode: icanon echo")  # the shell has the terminal as it was
            s.send_text("fg")
            s.send_enter()
            # The screen is cleared and drawn again: the shell's lines go, the answer begun
            # stays.
            g = s.wait_until(lambda g: g.find("Stopped") is None, "the shell's lines to go")
            g = s.wait_for("Path & Filename : D:\\FI")
            self.assertRow(g, 1, "LOFTWICK v3.1 (04-10-95)")
            self.assertIsNone(g.find("SHELL>"))
            s.send_text("LES\\NOPE.BBS")
            s.send_enter()
            g = s.wait_for("DOES NOT exist!!!")
            self.assertRow(g, 12, "D:\\FILES\\NOPE.BBS DOES NOT exist!!!")
            self.assertRow(g, 13, "")
            s.send_text("echo \"exit=$?\"")
            s.send_enter()
            s.wait_for("exit=0")


    def test_an_unattended_run_with_keys_from_a_pipe_is_drawn_again_after_fg(self):
        # Long enough to be stopped in the middle: 40 missing files shown 100 ms each.
        self.tree.listing([f"F{i:05d}.ZIP 01/01/94 not on the CD" for i in range(40)])
        env = dict(self.tree.env, PS1="SHELL> ", LOFTWICK_PAUSE_MS="100")
        with TmuxScreen(["bash", "--norc", "--noprofile", "-i"], width=80, height=30, env=env,
                        cwd=self.tree.root) as s:
            s.wait_for("SHELL> ")
            s.send_text(f"{BINARY} 'D:\\FILES\\FILES.BBS' 1 2 < /dev/null")
            s.send_enter()
            s.wait_for("does not exist in")
            s.send_key("C-z")
            g = s.wait_for("Stopped")
            self.assertGreaterEqual(g.find("Stopped")[1], 26, "the shell wrote over the screen")
            s.send_text("fg")
            s.send_enter()
            g = s.wait_until(lambda g: g.find("Stopped") is None and g.find("LOFTWICK") == (1, 1),
                             "the screen drawn again")
            self.assertIsNone(g.find("SHELL>"))
            s.wait_for("CD Uploading is Complete", timeout=20)
            s.wait_for("SHELL>")
            s.send_text('echo "exit=$?"')  # the shell dropped the rest of a stopped line
            s.send_enter()
            s.wait_for("exit=0")


class PickerInTerminal(ScreenTest):
    def tearDown(self):
        self.tree.cleanup()

    def start(self, count):
        self.tree = Tree(areas=areas(count))
        self.tree.listing(["GAME.ZIP 01/12/94 A game"])
        return Program(["D:\\FILES\\FILES.BBS", "0", "2"], self.tree.env, self.tree.root)

    def test_paging_wrap_around_and_back(self):
        with self.start(18) as s:
            g = s.wait_for(">=Continue Listing :")
            self.assertRow(g, 5, "Area #        Area Filename        Area Description")
            self.assertEqual((g.colour(1, 5), g.colour(1, 6)), (15, 14))
            self.assertRow(g, 7, "1             AREA1                Area 1")
            self.assertEqual([g.colour(c, 7) for c in (1, 15, 36)], [7, 4, 3])
            self.assertRow(g, 23, "17            AREA17               Area 17")
            self.assertRow(g, 25, "Upload CD to File Area (##), (Q)uit, <CR>=Continue Listing :")
            self.assertEqual([g.colour(c, 25) for c in (1, 25, 27, 31, 32, 39, 41)],
                             [9, 11, 9, 11, 9, 11, 9])
            s.send_enter()
            g = s.wait_for("18            AREA18")
            self.assertEqual(g.find("18            AREA18"), (1, 7))
            self.assertNotIn("AREA17 ", g.text())
            s.send_enter()
            g = s.wait_for("1             AREA1 ")
            self.assertIn("AREA17", g.text())
            # With a fixed listing the start of the cycle asks nothing: Q ends the program.
            s.send_text("Q")
            s.send_enter()
            self.assertEqual(s.wait_exit(), 0)
            self.assertFalse(self.tree.exists("c/RG/DATA/AREA1.DIR"))

    def test_q_in_the_interactive_mode_goes_back_to_the_listing_prompt(self):
        self.tree = Tree(areas=areas(2))
        self.tree.listing(["GAME.ZIP 01/12/94 A game"])
        with Program([], self.tree.env, self.tree.root) as s:
            s.wait_for("Path & Filename :")
            s.send_text("D:\\FILES\\FILES.BBS")
            s.send_enter()
            s.wait_for("Fields BEFORE Description:")
            s.send_text("2")
            s.send_enter()
            s.wait_for(">=Continue Listing :")
            s.send_text("q")
            s.send_enter()
            s.wait_for("Path & Filename :")
            s.send_text("q")
            s.send_enter()
            self.assertEqual(s.wait_exit(), 0)


class InteractiveUploadInTerminal(ScreenTest):
    def setUp(self):
        self.tree = Tree(areas=[("Games", "GAMES", "D:\\FILES\\"), ("^3More", "MORE",
                                                                     "D:\\FILES\\")])
        self.tree.cd_file("GAME.ZIP", 5000)
        self.tree.cd_file("TOOL.ZIP", 300)
        self.tree.listing(["GAME.ZIP 01/12/94 A game", "NOPE.ZIP 01/12/94 Not there"])
        self.tree.listing(["TOOL.ZIP 01/12/94 A tool", "GAME.ZIP 01/12/94 Again"],
                          name="MORE.BBS")

    def tearDown(self):
        self.tree.cleanup()

    def test_two_cycles_through_the_picker(self):
        with Program([], self.tree.env, self.tree.root) as s:
            s.wait_for("Path & Filename :")
            s.send_text("D:\\FILES\\FILES.BBS")
            s.send_enter()
            s.wait_for("Fields BEFORE Description:")
            s.send_text("2")
            s.send_enter()
            s.wait_for(">=Continue Listing :")
            s.send_text("1")
            s.send_enter()
            g = s.wait_for("CD Uploading is Complete,")
            self.assertRow(g, 10, "CD Uploading is Complete,")
            self.assertRow(g, 12, "A total of 1 files were Uploaded to Games...")
            self.assertEqual(g.colour(1, 12), 7)
            self.assertRow(g, 14, "1 missing, 0 already listed")
            self.assertRow(g, 16, "Press any key")
            self.assertEqual([g.colour(c, r) for c, r in ((1, 14), (1, 16), (7, 16))], [7, 9, 11])
            s.send_text("x")  # any key: the next cycle
            s.wait_for("Path & Filename :")
            s.send_text("D:\\FILES\\MORE.BBS")
            s.send_enter()
            s.wait_for("Fields BEFORE Description:")
            s.send_text("2")
            s.send_enter()
            s.wait_for(">=Continue Listing :")
            s.send_text("2")
            s.send_enter()
            g = s.wait_for("CD Uploading is Complete,")
            # The second area's .dir was empty: both files are new there.
            self.assertRow(g, 12, "A total of 2 files were Uploaded to More...")
            self.assertRow(g, 14, "0 missing, 0 already listed")
            s.send_text("x")
            s.wait_for("Path & Filename :")
            s.send_text("q")
            s.send_enter()
            self.assertEqual(s.wait_exit(), 0)
        self.assertEqual(len(self.tree.read("c/RG/DATA/GAMES.DIR")), 146)
        self.assertEqual(len(self.tree.read("c/RG/DATA/MORE.DIR")), 292)
        log = self.tree.read("c/RG/LOGS/SYSOP.LOG")
        self.assertEqual(log.count(b"LOFTWICK Logon"), 2)
        self.assertEqual(log.count(b"^4Read: ^30^4 / Time on: ^30\r\n"), 2)


class ProgressInTerminal(ScreenTest):
    """Row 14 tells how far a run is; Space drops the pauses left. The pause is a minute
    here: only Space lets the run end within the test's time."""

    def setUp(self):
        self.tree = Tree()
        self.tree.cd_file("GAME.ZIP", 5000)
        self.tree.listing(["GAME.ZIP 01/12/94 A game", "; a comment",
                           "NOPE1.ZIP 01/01/94 not on the CD", "NOPE2.ZIP 01/01/94 nor this",
                           "NOPE3.ZIP 01/01/94 nor this"])

    def tearDown(self):
        self.tree.cleanup()

    def test_progress_row_and_space(self):
        env = dict(self.tree.env, LOFTWICK_PAUSE_MS="60000")
        with Program(["D:\\FILES\\FILES.BBS", "1", "2"], env, self.tree.root) as s:
            g = s.wait_for("NOPE1.ZIP does not exist in")
            self.assertRow(g, 14, "Entry 3 of 5: 1 added, 1 missing, 0 already listed")
            self.assertEqual([g.colour(c, 14) for c in (1, 7, 9, 12, 15)], [9, 11, 9, 11, 11])
            self.assertRow(g, 16, "Space: no more waits")
            self.assertEqual((g.colour(1, 16), g.colour(6, 16)), (11, 9))
            self.assertIsNone(s.exit_code())
            s.send_text(" ")
            g = s.wait_for("CD Uploading is Complete,", timeout=20)
            self.assertEqual(s.wait_exit(), 0)
            g = s.capture()
            self.assertRow(g, 12, "A total of 1 files were Uploaded to Games...")
            self.assertRow(g, 14, "3 missing, 0 already listed, 1 not a file line")
            self.assertRow(g, 16, "")  # unattended: no key is waited for

    def test_ctrl_c_during_a_pause_ends_at_once(self):
        env = dict(self.tree.env, LOFTWICK_PAUSE_MS="60000")
        with Program(["D:\\FILES\\FILES.BBS", "1", "2"], env, self.tree.root) as s:
            s.wait_for("Space: no more waits")
            s.send_ctrl_c()
            self.assertEqual(s.wait_exit(), 255)
            self.assertIn("^C", s.capture().text())


class HostLimitsInTerminal(ScreenTest):
    """The rows for a file the host's records cannot describe and for an area whose .DIR is
    full, on the later generations' boards: each decision on row 12 in its colours, held on
    the screen for the pause after it (long here, so the test reads it while it stands)."""

    def row_12(self, tree, wait_text):
        env = dict(tree.env, LOFTWICK_PAUSE_MS="60000")
        with Program(["D:\\FILES\\FILES.BBS", "1", "2"], env, tree.root) as s:
            g = s.wait_for(wait_text, timeout=30)
            self.assertIsNone(s.exit_code())  # still holding the decision
            return g

    def test_too_large_and_area_full_rows(self):
        from bbs_records import b_entry, c_entry, padded
        from test_host_generations import HostTree

        def dir_bytes(tree):
            path = "c/RG/DATA/GAMES.DIR"
            return tree.read(path) if tree.exists(path) else b""

        def too_large(tree, limit):
            with open(tree.path("cdrom/FILES/HUGE.ISO"), "wb") as f:
                f.truncate(limit)
            tree.listing(["HUGE.ISO 01/01/94 a disc image"])
            return "HUGE.ISO", " is %s or larger: not entered" % ("4 GB" if limit > 1 << 31
                                                                     else "2 GB")

        def area_full(tree, record):
            tree.write("c/RG/DATA/GAMES.DIR", record * 32767)
            tree.cd_file("GAME.ZIP", 5000)
            tree.listing(["GAME.ZIP 01/12/94 A game"])
            return "GAME.ZIP", " not entered: Games is full (32767 files)"

        cases = [
            ("B, 4 GB", "B", lambda t: too_large(t, 1 << 32)),
            ("C, 2 GB", "C", lambda t: too_large(t, 1 << 31)),
            ("B, full", "B", lambda t: area_full(t, b_entry(padded("OLD.ZIP")))),
            ("C, full", "C", lambda t: area_full(t, c_entry(padded("OLD.ZIP")))),
        ]
        for what, generation, make in cases:
            with self.subTest(what):
                tree = HostTree(generation)
                self.addCleanup(tree.cleanup)
                name, rest = make(tree)
                before = dir_bytes(tree)
                g = self.row_12(tree, rest.strip())
                self.assertRow(g, 10, "Found %s in D:\\FILES\\FILES.BBS" % name)
                self.assertRow(g, 12, name + rest)
                # The name in light red, the rest in light blue; a full area's name yellow.
                colours = [g.colour(c, 12) for c in range(1, len(name + rest) + 1)]
                expected = [12] * len(name) + [9] * len(rest)
                if "full" in rest:
                    start = len(name) + rest.index("Games")
                    expected[start:start + len("Games")] = [14] * len("Games")
                self.assertEqual(colours, expected)
                self.assertEqual(dir_bytes(tree), before)


if __name__ == "__main__":
    unittest.main()


class DryRunInTerminal(ScreenTest):
    """A dry run in a terminal lists the records it would append below its last screen, as
    the transcript does: without that list a terminal shows no record of it."""

    def setUp(self):
        self.tree = Tree()
        self.tree.cd_file("GAME.ZIP", 5000)
        self.tree.listing(["GAME.ZIP 01/12/94 A game", "NOPE.ZIP 01/12/94 Not there"])

    def tearDown(self):
        self.tree.cleanup()

    def test_the_records_it_would_append_follow_the_screen(self):
        with Program(["--dry-run", "D:\\FILES\\FILES.BBS", "1", "2"], self.tree.env,
                     self.tree.root, height=40) as s:
            self.assertEqual(s.wait_exit(), 0)
            g = s.wait_for("exit=0 PROMPT")
            self.assertRow(g, 12, "A total of 1 files would be Uploaded to Games...")
            rows = [g.row_text(row).rstrip() for row in range(17, 41)]
            self.assertIn("C:\\RG\\DATA\\GAMES.dir: 1 FileEntryRecord of 146 bytes", rows)
            self.assertTrue(any(row.startswith("     0  GAME    .ZIP  5000  04/10/95")
                                and row.endswith("A game") for row in rows), g.text())
        self.assertFalse(self.tree.exists("c/RG/DATA/GAMES.DIR"))
