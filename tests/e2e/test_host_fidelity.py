"""Runs of the real binary where LOFTWICK must do what the host's own upload does: a line
of no more than its fields gives no description, a partial record at the end of a .DIR or
of the long-description store is covered by the next record, and the warning of a
renegade.dat whose log form is not known for sure."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from bbs_records import entry, padded
from bbstree import BINARY, Tree, faketime_env
from test_host_generations import HostTree

SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sample",
                      "make_sample_bbs.py")

DESCRIPTION = 13  # the Description's length byte, at the same offset on every generation
RECORD_SIZES = {"A": 146, "B": 148, "C": 124}


def host_tree(generation):
    return Tree() if generation == "A" else HostTree(generation)


def descriptions(dir_bytes, generation):
    size = RECORD_SIZES[generation]
    texts = []
    for start in range(0, len(dir_bytes) - size + 1, size):
        length = dir_bytes[start + DESCRIPTION]
        texts.append(dir_bytes[start + DESCRIPTION + 1:start + DESCRIPTION + 1 + length])
    return texts


class NoFieldTakenForTheDescription(unittest.TestCase):
    """With 3 fields before the description, a line that holds 3 fields or fewer has an
    empty description, with --diz as without; text after the fields is kept. A name alone,
    with no blank after it, still names its file."""
    LISTING = ["EPICPIN.ZIP 990000 06-06-94", "NODIZ.ZIP 01/02/95",
               "TEXT.ZIP 990000 06-06-94 Some  words here", "README"]
    EXPECTED = [b"", b"", b"Some words here", b""]

    def run_on(self, generation, *options):
        tree = host_tree(generation)
        try:
            for line in self.LISTING:
                tree.cd_file(line.split(" ")[0], 300)
            tree.listing(self.LISTING)
            code, _, err = tree.run(*options, "D:\\FILES\\FILES.BBS", "1", "3")
            self.assertEqual(code, 0, err)
            return descriptions(tree.read("c/RG/DATA/GAMES.DIR"), generation)
        finally:
            tree.cleanup()

    def test_every_generation_with_and_without_diz(self):
        for generation in ("A", "B", "C"):
            for options in ((), ("--diz",)):
                with self.subTest(generation=generation, options=options):
                    self.assertEqual(self.run_on(generation, *options), self.EXPECTED)


class SampleBoard:
    """The sample BBS of a generation, made by sample/make_sample_bbs.py, and runs on it."""

    def __init__(self, generation):
        self.root = tempfile.mkdtemp(prefix="loftwick-sample-")
        self.work = os.path.join(self.root, "sample")
        subprocess.run([sys.executable, SAMPLE, "--generation", generation, self.work],
                       check=True, capture_output=True)
        with open(os.path.join(self.work, "drives.env")) as f:
            drives = f.read().strip()
        self.env = dict(os.environ, LOFTWICK_DRIVES=drives, LOFTWICK_PAUSE_MS="0",
                        LC_ALL="C.UTF-8", TZ="UTC", **faketime_env())

    def path(self, name):
        return os.path.join(self.work, "c", "RG", "DATA", name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def run(self, *args):
        proc = subprocess.run([BINARY, *args], cwd=self.work, env=self.env, capture_output=True)
        return proc.returncode, proc.stdout.decode("cp437"), proc.stderr.decode("utf-8", "replace")

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)


class PartialRecordAtTheEnd(unittest.TestCase):
    """A write cut short (a full disk) leaves less than one record at the end of a .DIR or
    of EXTENDED.DAT: the host counts whole records only and its next record covers the
    tail, and so does LOFTWICK, on every generation."""
    CUT = bytes(30)

    def board(self, generation):
        board = SampleBoard(generation)
        self.addCleanup(board.cleanup)
        return board

    def test_the_next_records_cover_the_tail(self):
        older = b"\x05older" + bytes(453)  # EXTENDED.DAT's own record before the cut one
        cases = [  # generation, a tail at the end of the .DIR, EXTENDED.DAT's bytes
            ("C", True, None),
            ("B", True, None),
            ("B", False, older + b"\x07cut" + bytes(37)),
            ("B", True, older + b"\x07cut" + bytes(37)),
        ]
        for generation, dir_tail, extended_dat in cases:
            with self.subTest(generation=generation, dir_tail=dir_tail,
                              extended_dat=extended_dat is not None):
                board = self.board(generation)
                size = RECORD_SIZES[generation]
                whole = board.read("CDGAMES.DIR")
                if dir_tail:
                    board.write("CDGAMES.DIR", whole + self.CUT)
                if extended_dat is not None:
                    board.write("EXTENDED.DAT", extended_dat)
                code, _, err = board.run("D:\\GAMES\\FILES.BBS", "3", "2")
                self.assertEqual(code, 0, err)
                after = board.read("CDGAMES.DIR")
                self.assertEqual(after[:len(whole)], whole)
                self.assertEqual(len(after) % size, 0)
                self.assertEqual(after[len(whole) + 1:len(whole) + 13], b"DOOMSHR .ZIP")
                if extended_dat is not None:
                    stored = board.read("EXTENDED.DAT")
                    self.assertEqual(len(stored) % 459, 0)
                    self.assertEqual(stored[:459], older)
                    # DOOMSHR's long description is the second record, over the cut one.
                    pointer = int.from_bytes(after[len(whole) + 133:len(whole) + 137], "little")
                    self.assertEqual(pointer, 1)
                    self.assertNotEqual(stored[459:463], b"\x07cut")

    def test_a_cut_text_at_the_end_of_the_ext_stays_before_the_next(self):
        """The .EXT is a stream: the host appends the next text after whatever its end
        holds, and so does LOFTWICK; the records point at their own texts."""
        board = self.board("C")
        board.write("CDGAMES.EXT", self.CUT)
        code, _, err = board.run("D:\\GAMES\\FILES.BBS", "3", "2")
        self.assertEqual(code, 0, err)
        after, ext = board.read("CDGAMES.DIR"), board.read("CDGAMES.EXT")
        self.assertEqual(ext[:len(self.CUT)], self.CUT)
        first_new = after[124:248]  # DOOMSHR, after the one record the sample holds
        pointer = int.from_bytes(first_new[117:121], "little", signed=True)
        self.assertEqual(pointer, len(self.CUT) + 1)
        text_size = int.from_bytes(first_new[121:123], "little")
        self.assertGreater(text_size, 0)
        self.assertLessEqual(pointer - 1 + text_size, len(ext))
        self.assertIn(ext[pointer - 1], range(1, 51))  # a line's length byte

    def test_the_records_of_another_generation_are_still_refused(self):
        board = self.board("C")
        first_generation = entry(padded("GAME.ZIP"), "A game", date="01/15/00", day=5492) * 2
        board.write("CDGAMES.DIR", first_generation)
        code, _, err = board.run("D:\\GAMES\\FILES.BBS", "3", "2")
        self.assertEqual(code, 40, err)
        self.assertIn("CDGAMES.DIR: read as generation C, record 0's TextSize is 12592", err)
        self.assertEqual(board.read("CDGAMES.DIR"), first_generation)


if __name__ == "__main__":
    unittest.main()
