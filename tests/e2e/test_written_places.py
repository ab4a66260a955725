"""Nothing is written where it does not belong: the real binary on real BBS trees whose files
lead out of the BBS's tree, each run checked for its exit code and for every file of the
tree, and of the outside, unchanged."""
import os
import unittest

from bbstree import Tree
from test_host_generations import LISTING, SIZES, HostTree

RUN = ("D:\\FILES\\FILES.BBS", "1", "2")


def tree_of(generation):
    """A board of the generation ("A", "B", "C") with the CD's files and their listing."""
    if generation == "A":
        tree = Tree(users=("SYSOP", "Jane Sysop"), cfg=b"C:\\RG\\\r\n1\r\n1\r\n")
    else:
        tree = HostTree(generation)
    for name, size in SIZES.items():
        tree.cd_file(name, size)
    tree.listing(LISTING)
    return tree


def snapshot(root):
    """Every file below `root` with its bytes; a symbolic link as where it leads."""
    files = {}
    for directory, _, names in os.walk(root):
        for name in names:
            full = os.path.join(directory, name)
            if os.path.islink(full):
                files[os.path.relpath(full, root)] = "-> " + os.readlink(full)
            else:
                with open(full, "rb") as f:
                    files[os.path.relpath(full, root)] = f.read()
    return files


def run_at_now(tree, *args):
    return tree.run_at_now(*args) if isinstance(tree, HostTree) else tree.run(*args)


class LinksOutOfTheTree(unittest.TestCase):
    """sysop.log and the long-description store, as the .dir file, are written through a
    symbolic link only when it leads to a regular file in the BBS's tree: any other link
    stops the run with runtime error 005 before anything is written."""

    CASES = [
        # generation, the BBS file that is a link
        ("A", "c/RG/LOGS/SYSOP.LOG"),
        ("B", "c/RG/LOGS/SYSOP.LOG"),
        ("C", "c/RG/LOGS/SYSOP.LOG"),
        ("A", "c/RG/DATA/EXTENDED.DAT"),
        ("B", "c/RG/DATA/EXTENDED.DAT"),
        ("C", "c/RG/DATA/GAMES.EXT"),
    ]

    def link_out(self, tree, name, target_text=b"root:x:0:0:root:/root:/bin/sh\n"):
        outside = tree.path("outside")
        os.makedirs(outside, exist_ok=True)
        target = os.path.join(outside, "passwd")
        with open(target, "wb") as f:
            f.write(target_text)
        if os.path.exists(tree.path(name)):
            os.remove(tree.path(name))
        os.symlink(target, tree.path(name))
        return target

    def test_a_link_out_of_the_tree_stops_the_run_with_nothing_written(self):
        for generation, name in self.CASES:
            with self.subTest(generation=generation, link=name):
                tree = tree_of(generation)
                self.addCleanup(tree.cleanup)
                # An empty store fits every generation's checks of its size.
                self.link_out(tree, name, b"root:x:0:0\n" if name.endswith(".LOG") else b"")
                before = snapshot(tree.root)
                code, out, err = run_at_now(tree, *RUN)
                self.assertEqual(code, 5, out[-300:] + err)
                self.assertIn("Runtime error 005", out)
                self.assertIn("is no regular file in the BBS's tree", err)
                self.assertEqual(snapshot(tree.root), before)

    def test_links_that_lead_nowhere_or_to_a_directory_are_refused_too(self):
        for kind in ("nowhere", "directory"):
            with self.subTest(kind=kind):
                tree = tree_of("A")
                self.addCleanup(tree.cleanup)
                log = tree.path("c/RG/LOGS/SYSOP.LOG")
                os.remove(log)
                target = tree.path("c/RG/LOGS/OLD" if kind == "nowhere" else "c/RG/LOGS")
                os.symlink(target, log)
                before = snapshot(tree.root)
                code, out, err = run_at_now(tree, *RUN)
                self.assertEqual(code, 5, out[-300:] + err)
                self.assertEqual(snapshot(tree.root), before)

    def test_a_link_to_a_regular_file_inside_the_tree_is_written_through(self):
        tree = tree_of("A")
        self.addCleanup(tree.cleanup)
        tree.write("c/RG/LOGS/REAL.LOG", b"")
        os.remove(tree.path("c/RG/LOGS/SYSOP.LOG"))
        os.symlink("REAL.LOG", tree.path("c/RG/LOGS/SYSOP.LOG"))
        code, out, err = run_at_now(tree, *RUN)
        self.assertEqual(code, 0, out[-300:] + err)
        self.assertIn(b"Upload \"GAME.ZIP\"", tree.read("c/RG/LOGS/REAL.LOG"))
        self.assertTrue(os.path.islink(tree.path("c/RG/LOGS/SYSOP.LOG")))


if __name__ == "__main__":
    unittest.main()
