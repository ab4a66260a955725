"""Checks the tmux harness itself, with the shell's printf instead of the program."""
import unittest

from tmux_screen import TmuxScreen, parse_capture


def shell(script, **kwargs):
    return TmuxScreen(["sh", "-c", script], env={"LANG": "C.UTF-8"}, **kwargs)


class ParseCapture(unittest.TestCase):
    def test_colours_of_each_form_become_dos_numbers(self):
        cases = [
            ("\x1b[34mb", 1),        # ANSI blue is DOS 1
            ("\x1b[31mr", 4),        # ANSI red is DOS 4
            ("\x1b[36mc", 3),
            ("\x1b[33my", 6),
            ("\x1b[94mB", 9),        # bright forms
            ("\x1b[93mY", 14),
            ("\x1b[1;36mC", 11),     # bold with a basic colour is the bright one
            ("\x1b[38;5;12mR", 9),   # 256-colour form: 12 is bright blue
            ("\x1b[38;5;200mx", None),
            ("\x1b[37m\x1b[39md", None),
            ("\x1b[0;97;40mw", 15),
        ]
        for captured, colour in cases:
            grid = parse_capture(captured, 80, 25)
            self.assertEqual(grid.colour(1, 1), colour, repr(captured))

    def test_rows_are_padded_to_the_screen(self):
        grid = parse_capture("ab\x1b[0m\n\x1b[44m  x", 10, 3)
        self.assertEqual((grid.width, grid.height), (10, 3))
        self.assertEqual(grid.row_text(1), "ab")
        self.assertEqual(grid.row_text(2), "  x")
        self.assertEqual(grid.cell(1, 2).bg, 1)
        self.assertEqual(grid.row_text(3), "")
        self.assertEqual(grid.cell(10, 3).char, " ")
        self.assertEqual(grid.find("x"), (3, 2))
        self.assertEqual(grid.find("ab "), (1, 1), "a trailing blank of the text counts")
        self.assertIsNone(grid.find("x "  + " " * 10))


class HarnessInTmux(unittest.TestCase):
    def test_text_colours_and_exit_code(self):
        with shell(r"printf '\033[94mLOFTWICK v3.1 \033[96m(04-10-95)\033[0m\n'"
                   r"; printf '\033[12;1H\033[37mrow twelve'; exit 3") as screen:
            self.assertEqual(screen.wait_exit(), 3)
            grid = screen.capture()
            self.assertEqual(grid.row_text(1), "LOFTWICK v3.1 (04-10-95)")
            self.assertEqual(grid.colour(1, 1), 9)
            self.assertEqual(grid.colour(15, 1), 11)
            self.assertEqual(grid.row_text(12), "row twelve")
            self.assertEqual(grid.colour(1, 12), 7)
            self.assertEqual(grid.cursor, (11, 12))

    def test_exit_codes_also_of_commands_that_end_at_once(self):
        for script, code in (("exit 0", 0), ("exit 3", 3), ("exit 255", 255),
                             ("kill -TERM $$", 143)):
            for _ in range(3):  # tmux itself loses the status of a quick end now and then
                with shell(script) as screen:
                    self.assertEqual(screen.wait_exit(), code, script)

    def test_typed_text_and_enter(self):
        with shell('printf "Path : "; read -r line; printf "\\ngot:%s\\n" "$line"') as screen:
            screen.wait_for("Path :")
            screen.send_text("-1 C:\\CD\\FILES.BBS")
            screen.send_enter()
            screen.wait_for("got:-1 C:\\CD\\FILES.BBS")
            self.assertEqual(screen.wait_exit(), 0)

    def test_ctrl_c_reaches_the_command(self):
        # The subshell dies of the signal too if it comes before cat has started.
        with shell('trap ":" INT; (echo ready; exec cat); echo "cat ended $?"') as screen:
            screen.wait_for("ready")
            screen.send_ctrl_c()
            screen.wait_for("cat ended 130")

    def test_a_larger_terminal(self):
        with shell(r"printf '\033[30;100HX'; sleep 30", width=100, height=30) as screen:
            grid = screen.wait_for("X")
            self.assertEqual((grid.width, grid.height), (100, 30))
            self.assertEqual(grid.cell(100, 30).char, "X")
            self.assertIsNone(screen.exit_code(), "still running")

    def test_waiting_for_what_never_comes_fails_with_the_screen(self):
        with shell("echo something else; sleep 30") as screen:
            with self.assertRaises(AssertionError) as failure:
                screen.wait_for("never", timeout=0.5)
            self.assertIn("something else", str(failure.exception))


if __name__ == "__main__":
    unittest.main()
