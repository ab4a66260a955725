"""loftwick-view on the files a real run wrote: for every host generation, --long and --json
show each added file's long description through the record's own pointer (extended.dat for
the first two, the area's .EXT for the third), word for word the text the listing had; a
store cut short shows no line and says so."""
import json
import os
import re
import subprocess
import unittest

import report_schema
from bbstree import BINARY, Tree
from bbs_records import b_area
from test_host_generations import HostTree, LISTING, LONG_TEXT, SIZES

VIEW = os.path.join(os.path.dirname(BINARY), "..", "view", "loftwick-view")
DIRS = {"A": "c/RG/DATA/GAMES.DIR", "B": "c/RG/DATA/GAMES.DIR", "C": "c/RG/DATA/GAMES.DIR"}


def make_tree(generation, areas=None):
    tree = Tree() if generation == "A" else HostTree(generation, areas=areas)
    for name, size in SIZES.items():
        tree.cd_file(name, size)
    tree.listing(LISTING)
    return tree


def long_blocks(text):
    """The records of a --long table: {FileName: (Description, [long description lines])},
    each value as it stands from the values' column on, its leading blanks kept."""
    records = {}
    for block in text.split("\n\nrecord ")[1:]:
        rows = block.split("\n")[1:]
        column = re.match(r"  FileName +", rows[0]).end()
        fields, lines, in_long = {}, [], False
        for line in rows:
            name = line[:column].strip()
            if name:
                fields[name] = line[column:]
                in_long = name == "LongDescription"
            elif not in_long or not line.startswith(" " * column):
                break
            if in_long:
                lines.append(line[column:])
        records[fields["FileName"]] = (fields.get("Description", ""), lines)
    return records


class ViewAfterARun(unittest.TestCase):
    def view(self, tree, *args):
        proc = subprocess.run([VIEW, *args], capture_output=True, env=tree.env, cwd=tree.root)
        return proc.returncode, proc.stdout.decode("utf-8"), proc.stderr.decode("utf-8")

    def run_and_view(self, generation, dir_file, areas=None):
        tree = make_tree(generation, areas)
        self.addCleanup(tree.cleanup)
        code, _, err = tree.run("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        return tree, self.view(tree, "--long", tree.path(dir_file))

    def test_the_listings_text_in_every_generation(self):
        for generation, dir_file in DIRS.items():
            with self.subTest(generation):
                tree, (code, out, err) = self.run_and_view(generation, dir_file)
                self.assertEqual(code, 0, err)
                records = long_blocks(out)
                description, lines = records["LONG    .ZIP"]
                self.assertEqual(description + "".join(lines), LONG_TEXT)
                self.assertEqual(len(lines), 4)
                self.assertEqual(records["GAME    .ZIP"], ("A game with sound", []))
                # the store by its name on the disk, as the run wrote it
                self.assertRegex(out, r"\nLong descriptions from .*(EXTENDED\.DAT|GAMES\.EXT)\.\n$")

                code, out, err = self.view(tree, "--json", tree.path(dir_file))
                self.assertEqual(code, 0, err)
                by_name = {r["FileName"]: r for r in json.loads(out)}
                self.assertEqual(by_name["LONG    .ZIP"]["LongDescription"], lines)
                self.assertEqual(by_name["GAME    .ZIP"]["LongDescription"], [])

    def test_a_dir_in_the_download_path_finds_extended_dat_in_data_path(self):
        areas = [b_area("Games", "GAMES", "D:\\FILES\\", flags=0x04)]
        tree = make_tree("B")
        self.addCleanup(tree.cleanup)
        tree.write("c/RG/DATA/FBASES.DAT", b"".join(areas))
        code, _, err = tree.run("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        self.assertTrue(tree.exists("cdrom/FILES/GAMES.DIR"))
        code, out, err = self.view(tree, "--long", "D:\\FILES\\GAMES.DIR")
        self.assertEqual(code, 0, err)
        description, lines = long_blocks(out)["LONG    .ZIP"]
        self.assertEqual(description + "".join(lines), LONG_TEXT)
        self.assertTrue(out.endswith("\nLong descriptions from C:\\RG\\DATA\\EXTENDED.DAT.\n"), out)

    def test_a_store_cut_short_shows_no_line(self):
        for generation, dir_file in DIRS.items():
            with self.subTest(generation):
                tree = make_tree(generation)
                self.addCleanup(tree.cleanup)
                code, _, err = tree.run("D:\\FILES\\FILES.BBS", "1", "2")
                self.assertEqual(code, 0, err)
                store = "c/RG/DATA/GAMES.EXT" if generation == "C" else "c/RG/DATA/EXTENDED.DAT"
                with open(tree.path(store), "r+b") as f:
                    f.truncate(os.path.getsize(tree.path(store)) - 20)
                code, out, err = self.view(tree, "--long", tree.path(dir_file))
                self.assertEqual(code, 0, err)
                self.assertEqual(long_blocks(out)["LONG    .ZIP"][1], [])
                self.assertRegex(out, r"\nNote: the long description of record 2 is not shown: "
                                      r"(record 0 is past the end|the lines at offset 1 of .* are "
                                      r"cut short)")


# A FILE_ID.DIZ of 10 lines in an ASCII-art frame: the frame's top and bottom go, the
# lines between keep their columns, the empty one is kept as one blank.
FRAMED_DIZ = [b"\xc9" + b"\xcd" * 32 + b"\xbb",
              b"\xba    STAR  FIGHTER  v2.0         \xba",
              b"\xba  ---------------------------   \xba",
              b"\xba  A space shooter for two       \xba",
              b"",
              b"\xba   * 30 levels                  \xba",
              b"\xba   * music by The Group         \xba",
              b"      (c) 1994 The Group   ",
              b"  freeware",
              b"\xc8" + b"\xcd" * 32 + b"\xbc"]
FRAMED_LINES = [line.rstrip(b" ").decode("cp437") or " " for line in FRAMED_DIZ[1:-1]]
# One of 31 lines: the third generation keeps 30 of them after the first, the others 9.
TALL_DIZ = [b"Tall one"] + [b"  line %d of the tall one" % k for k in range(1, 31)]


class ArchiveLinesInView(unittest.TestCase):
    """--diz keeps an archive's lines as written: loftwick-view --long, --json, the dry
    run and the report show them line for line on every generation."""

    def make(self, generation):
        from test_archive_descriptions import bsdtar
        tree = Tree() if generation == "A" else HostTree(generation)
        self.addCleanup(tree.cleanup)
        staging = tree.path("staging")
        os.makedirs(staging)
        for name, lines in (("ART.ZIP", FRAMED_DIZ), ("TALL.ZIP", TALL_DIZ)):
            with open(os.path.join(staging, "FILE_ID.DIZ"), "wb") as f:
                f.write(b"\r\n".join(lines) + b"\r\n")
            bsdtar(staging, tree.path("cdrom/FILES/" + name), ["FILE_ID.DIZ"], "--format", "zip")
        tree.listing(["ART.ZIP 01/12/94", "TALL.ZIP 01/12/94"])
        return tree

    def view(self, tree, *args):
        proc = subprocess.run([VIEW, *args], capture_output=True, env=tree.env, cwd=tree.root)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        return proc.stdout.decode("utf-8")

    def test_line_for_line_on_every_generation(self):
        for generation, dir_file in DIRS.items():
            with self.subTest(generation):
                tree = self.make(generation)
                tall = [line.decode() for line in TALL_DIZ[1:31 if generation == "C" else 10]]
                code, out, err = tree.run("--dry-run", "--diz", "D:\\FILES\\FILES.BBS", "1", "2")
                self.assertEqual(code, 0, err)
                for line in FRAMED_LINES[1:] + tall:
                    if line.strip():
                        self.assertIn(line, out)
                report = tree.path("report.json")
                code, _, err = tree.run("--report", report, "--diz", "D:\\FILES\\FILES.BBS", "1", "2")
                self.assertEqual(code, 0, err)
                records = long_blocks(self.view(tree, "--long", tree.path(dir_file)))
                art, tall_one = records["ART     .ZIP"], records["TALL    .ZIP"]
                self.assertEqual(art, (FRAMED_LINES[0], FRAMED_LINES[1:]))
                self.assertEqual((tall_one[0], tall_one[1]), ("Tall one", tall))
                by_name = {r["FileName"]: r for r in json.loads(self.view(tree, "--json", tree.path(dir_file)))}
                self.assertEqual(by_name["TALL    .ZIP"]["LongDescription"], tall)
                document = report_schema.load_report(report)
                self.assertEqual(report_schema.problems(document), [])
                reported = document["runs"][0]["records_appended"]
                self.assertEqual(reported[1]["extended_lines"], tall)
                self.assertEqual(len(reported[0]["extended_lines"]), len(FRAMED_LINES) - 1)


if __name__ == "__main__":
    unittest.main()
