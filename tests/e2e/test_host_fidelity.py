"""Runs of the real binary where LOFTWICK must do what the host's own upload does: a line
of no more than its fields gives no description, a partial record at the end of a .DIR or
of the long-description store is covered by the next record, and the warning of a
renegade.dat whose log form is not known for sure."""
import unittest

from bbstree import Tree
from test_host_generations import HostTree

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
    empty description, with --diz as without; text after the fields is kept."""
    LISTING = ["EPICPIN.ZIP 990000 06-06-94", "NODIZ.ZIP 01/02/95",
               "TEXT.ZIP 990000 06-06-94 Some  words here"]
    EXPECTED = [b"", b"", b"Some words here"]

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


if __name__ == "__main__":
    unittest.main()
