"""The options that go beyond one listing (--cd, --dry-run, --report, --diz, --scan) on the
boards of the later host generations, B (Renegade Y2Ka2) and C (Renegade 1.40), with the
real binary on a small disc: two areas on the CD (one keeps its .DIR in its own
directory), one elsewhere on C:, one directory without a listing. A dry run shows what the
real run then appends, as loftwick-view shows it, and writes nothing; the report's records
carry the values of the host's own records."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

import report_schema
from bbs_records import (DIR_IN_DOWNLOAD_PATH, b_entry, b_extended, c_entry, dashed_date,
                         ext_text, padded)
from test_archive_descriptions import bsdtar
from test_dry_run import VIEW, snapshot
from test_host_generations import TODAY, HostTree

LONG = ("a description long enough for a long description of its own, since it goes on "
        "well past the forty-seven characters of the record's own line")
GAME_DIZ = b"Space game\r\nfor two players\r\n"
AREAS = [("Games", "GAMES", "D:\\GAMES\\"), ("Tools", "TOOLS", "D:\\TOOLS\\"),
         ("Local", "LOCAL", "C:\\RG\\FILES\\"), ("Empty", "EMPTY", "D:\\EMPTY\\")]
LISTINGS = {
    "GAMES": ["GAME.ZIP 01/12/94", "LONG.ZIP 03/03/94 " + LONG, "NOPE.ZIP 01/01/94 not there",
              "OLD.ZIP 01/01/94 listed before"],
    "TOOLS": ["TOOL.ZIP 02/02/94 A tool", "OLD.ARJ 01/01/94 an old archive"],
}


class DiscTree(HostTree):
    """A board of generation B or C with the disc above on D:."""

    def __init__(self, generation):
        areas = [(name, file, path, "", DIR_IN_DOWNLOAD_PATH if file == "TOOLS" else 0)
                 for name, file, path in AREAS]
        super().__init__(generation, areas=areas)
        for directory in ("cdrom/GAMES", "cdrom/TOOLS", "cdrom/EMPTY", "c/RG/FILES"):
            os.makedirs(self.path(directory), exist_ok=True)
        self.write("c/RG/LOGS/SYSOP.LOG", b"")
        self.zip("cdrom/GAMES/GAME.ZIP", {"FILE_ID.DIZ": GAME_DIZ, "GAME.EXE": b"MZ" * 900})
        self.write("cdrom/GAMES/LONG.ZIP", b"L" * 5000)
        self.write("cdrom/GAMES/OLD.ZIP", b"O" * 10)
        self.write("cdrom/TOOLS/TOOL.ZIP", b"T" * 256)
        self.write("cdrom/TOOLS/OLD.ARJ", b"\x60\xea\x29\x00" + b"a" * 60)
        self.write("cdrom/TOOLS/Long Name.txt", b"not a DOS name")
        self.write("cdrom/EMPTY/EMPTY.ZIP", b"E" * 100)
        self.write("c/RG/FILES/LOCAL.ZIP", b"C" * 100)
        for area, lines in LISTINGS.items():
            self.write("cdrom/%s/FILES.BBS" % area, ("\r\n".join(lines) + "\r\n").encode())
        old = dict(owner=1, owner_name="JANE SYSOP")
        if generation == "B":
            self.write("c/RG/DATA/GAMES.DIR", b_entry(padded("OLD.ZIP"), "listed before",
                                                      size=10, pointer=0, **old))
            self.write("c/RG/DATA/EXTENDED.DAT", b_extended(["an old long description"]))
        else:
            text = ext_text(["an old long description"])
            self.write("c/RG/DATA/GAMES.DIR", c_entry(padded("OLD.ZIP"), "listed before",
                                                      size=10, text_pointer=1,
                                                      text_size=len(text), **old))
            self.write("c/RG/DATA/GAMES.EXT", text)

    def zip(self, relative, members):
        staging = tempfile.mkdtemp(prefix="loftwick-archives-")
        try:
            for name, data in members.items():
                with open(os.path.join(staging, name), "wb") as f:
                    f.write(data)
            bsdtar(staging, self.path(relative), list(members), "--format", "zip")
        finally:
            shutil.rmtree(staging)

    def dir_path(self, area):
        """The DOS path of an area's .DIR: in its own directory when its flag says so."""
        return "D:\\TOOLS\\TOOLS.DIR" if area == "TOOLS" else "C:\\RG\\DATA\\%s.DIR" % area

    def view(self, *args):
        proc = subprocess.run([VIEW, *args], capture_output=True, env=self.env, cwd=self.root)
        if proc.returncode != 0:
            raise AssertionError(proc.stderr.decode(errors="replace"))
        return proc.stdout.decode("utf-8")

    def view_json(self, dos_path):
        return json.loads(self.view("--json", dos_path))


def after_summary(out):
    """The dry run's record list: the lines after its one-line summary."""
    lines = out.splitlines()
    summary = [i for i, line in enumerate(lines) if line.startswith("loftwick: dry run")]
    if len(summary) != 1:
        raise AssertionError("no one summary line in:\n" + out)
    return lines[summary[0] + 1:]


def without_extended_lines(lines):
    """The viewer's table of the list, and the extended lines the list puts under the
    records (blank up to the Description column)."""
    column = [line for line in lines if line.startswith("record ")][0].index("Description")
    extended = [line for line in lines if line.strip() and not line[:column].strip()]
    return [line for line in lines if line not in extended], [line[column:] for line in extended]


def ext_lines(text, pointer, size):
    """The lines of a .EXT text at its 1-based pointer, as the host reads them."""
    lines, at = [], pointer - 1
    while at < pointer - 1 + size:
        length = text[at]
        lines.append(text[at + 1:at + 1 + length].decode("cp437"))
        at += 1 + length
    return lines


def b_extended_lines(data, index):
    record = data[459 * index:459 * (index + 1)]
    lines = [record[51 * k + 1:51 * k + 1 + record[51 * k]].decode("cp437") for k in range(9)]
    return lines[:lines.index("")] if "" in lines else lines


# LONG.ZIP's long description as the later generations store it.
LONG_LINES = ["description of its own, since it goes on well ",
              "past the forty-seven characters of the ", "record's own line"]
# GAME.ZIP's FILE_ID.DIZ, line by line: its first line the description, the second its
# long description.
GAME_LINES = ["for two players"]
WHOLE_DISC = ("--cd", "D:\\", "2")


class Modes(unittest.TestCase):
    GENERATIONS = ("B", "C")

    def tree(self, generation):
        tree = DiscTree(generation)
        self.addCleanup(tree.cleanup)
        return tree

    def run_ok(self, tree, *args, codes=(0,)):
        code, out, err = tree.run_at_now(*args)
        self.assertIn(code, codes, out + err)
        return out, err

    def report(self, tree, name):
        report = report_schema.load_report(tree.path(name))
        self.assertEqual(report_schema.problems(report), [])
        return report

    def test_a_dry_run_lists_what_the_real_run_then_appends(self):
        """The list after a dry run's summary is loftwick-view's table of the records the
        real run then appends, with the long descriptions the real run stores."""
        cases = [  # the area, its first new record, the options, the long lines shown
            ("GAMES", 1, ("--diz", "D:\\GAMES\\FILES.BBS", "1", "2"), GAME_LINES + LONG_LINES),
            ("TOOLS", 0, ("--diz", "D:\\TOOLS\\FILES.BBS", "2", "2"), []),
            ("GAMES", 1, ("--scan", "--diz", "1"), GAME_LINES),
        ]
        for generation in self.GENERATIONS:
            for area, first, args, long_lines in cases:
                with self.subTest(generation=generation, args=args):
                    tree = self.tree(generation)
                    before = snapshot(tree)
                    out, _ = self.run_ok(tree, "--dry-run", *args)
                    self.assertEqual(snapshot(tree), before)
                    table, extended = without_extended_lines(after_summary(out))
                    self.run_ok(tree, *args)
                    shown = tree.view("--from", str(first), tree.dir_path(area))
                    self.assertEqual("\n".join(table) + "\n", shown)
                    self.assertEqual(extended, long_lines)

    def test_a_dry_run_of_the_whole_disc_reports_the_real_runs_records(self):
        option_sets = [("--diz",), ("--diz=prefer",), ("--scan",), ("--scan", "--diz")]
        for generation in self.GENERATIONS:
            for options in option_sets:
                with self.subTest(generation=generation, options=options):
                    tree = self.tree(generation)
                    scan = "--scan" in options
                    # A scan needs no listing, so it takes the directory without one too.
                    disc, codes = (WHOLE_DISC[:2], (0,)) if scan else (WHOLE_DISC, (42,))
                    before = snapshot(tree)
                    self.run_ok(tree, "--dry-run", "--report", "dry.json", *options, *disc,
                                codes=codes)
                    dry = self.report(tree, "dry.json")
                    os.remove(tree.path("dry.json"))
                    self.assertEqual(snapshot(tree), before)
                    self.run_ok(tree, "--report", "real.json", *options, *disc, codes=codes)
                    real = self.report(tree, "real.json")
                    self.assertTrue(dry["inputs"]["dry_run"])
                    self.assertEqual([r["area_number"] for r in real["runs"]],
                                     [1, 2, 4] if scan else [1, 2])
                    self.assertEqual([a["listing"] for a in real["plan"]],
                                     ["D:\\GAMES\\", "D:\\TOOLS\\", "D:\\EMPTY\\"] if scan
                                     else ["D:\\GAMES\\FILES.BBS", "D:\\TOOLS\\FILES.BBS", None])
                    for key in ("records_appended", "missing", "already_listed", "counts",
                                "dir_file", "listing_state"):
                        self.assertEqual([r[key] for r in dry["runs"]],
                                         [r[key] for r in real["runs"]], key)
                    self.assertEqual(dry["totals"], real["totals"])
                    self.check_records_stored(tree, real)

    def check_records_stored(self, tree, report):
        """Every record the report names is in its .dir file with the values reported."""
        appended = 0
        for run in report["runs"]:
            if not run["records_appended"]:
                continue
            stored = {r["record"]: r for r in tree.view_json(run["dir_file"])}
            for reported in run["records_appended"]:
                record = stored[reported["record"]]
                self.assertEqual(
                    (reported["stored_name"], reported["description"], reported["file_points"]),
                    (record["FileName"], record["Description"], record["FilePoints"]))
                size = record.get("FileSize", record.get("Blocks", 0) * 128
                                  + record.get("SizeMod", 0))
                self.assertEqual(reported["size"], size)
                appended += 1
        self.assertEqual(appended, report["totals"]["added"])
        self.assertGreater(appended, 0)

    def test_the_reports_records_hold_the_hosts_values(self):
        for generation in self.GENERATIONS:
            with self.subTest(generation):
                tree = self.tree(generation)
                self.run_ok(tree, "--diz", "--report", "real.json", *WHOLE_DISC, codes=(42,))
                report = self.report(tree, "real.json")
                self.assertEqual(report["host_generation"], generation)
                game, long = report["runs"][0]["records_appended"]
                stored = tree.view_json("C:\\RG\\DATA\\GAMES.DIR")
                # The date as the host shows it: the second generation stores that text, the
                # third the day's seconds since 1970.
                self.assertEqual(game["upload_date"], dashed_date(*TODAY))
                self.assertEqual(long["upload_date"], dashed_date(*TODAY))
                self.assertEqual(game["description"], "Space game")
                self.assertEqual(game["extended_lines"], GAME_LINES)
                self.assertEqual(long["extended_lines"], LONG_LINES)
                if generation == "B":
                    self.assertEqual(stored[2]["UploadDate"], dashed_date(*TODAY))
                    self.assertEqual(long["extended_record"], stored[2]["ExtendedPointer"])
                    self.assertEqual((game["extended_record"], long["extended_record"]), (1, 2))
                    self.assertEqual(b_extended_lines(tree.read("c/RG/DATA/EXTENDED.DAT"), 1),
                                     GAME_LINES)
                    self.assertEqual(b_extended_lines(tree.read("c/RG/DATA/EXTENDED.DAT"), 2),
                                     LONG_LINES)
                else:
                    pointer, size = stored[2]["TextPointer"], stored[2]["TextSize"]
                    self.assertEqual(long["extended_record"], pointer)
                    before = ext_text(["an old long description"]) + ext_text(GAME_LINES)
                    self.assertEqual(pointer, len(before) + 1)
                    self.assertEqual(ext_lines(tree.read("c/RG/DATA/GAMES.EXT"), pointer, size),
                                     LONG_LINES)

    def test_the_report_counts_what_the_summary_counts(self):
        """Descriptions taken from archives, archives of a format not read and names not
        8.3 are in the report per run and in its totals, as in the summary line."""
        cases = [
            ("--diz=prefer", ("--diz=prefer",) + WHOLE_DISC, (42,),
             r"2 descriptions from archives, 1 archives of a format not read, ",
             {"descriptions_from_archives": [1, 1], "archives_not_read": [0, 1],
              "names_not_8_3": [0, 0]}),
            ("--scan --diz", ("--scan", "--diz") + WHOLE_DISC[:2], (0,),
             r"2 descriptions from archives, 1 archives of a format not read, "
             r"1 names not 8.3 passed over, ",
             {"descriptions_from_archives": [1, 1, 0], "archives_not_read": [0, 1, 0],
              "names_not_8_3": [0, 1, 0]}),
        ]
        for generation in self.GENERATIONS:
            for what, args, codes, summary, counts in cases:
                with self.subTest(generation=generation, options=what):
                    tree = self.tree(generation)
                    self.write_tool_diz(tree)
                    out, _ = self.run_ok(tree, "--report", "real.json", *args, codes=codes)
                    self.assertRegex(out.splitlines()[-1], summary)
                    self.assertIn("Whole disc D:\\: 3 areas, 3 directories scanned, 0 not scanned"
                                  if "--scan" in args else
                                  "Whole disc D:\\: 3 areas, 2 listings read, 1 without a listing",
                                  out.splitlines())
                    report = self.report(tree, "real.json")
                    for name, per_run in counts.items():
                        self.assertEqual([r["counts"][name] for r in report["runs"]], per_run,
                                         name)
                        self.assertEqual(report["totals"][name], sum(per_run), name)

    def write_tool_diz(self, tree):
        os.remove(tree.path("cdrom/TOOLS/TOOL.ZIP"))
        tree.zip("cdrom/TOOLS/TOOL.ZIP", {"FILE_ID.DIZ": b"Disk tool\r\n"})

    def test_a_scan_enters_no_file_of_the_areas_own(self):
        """An area whose .DIR lies in its own directory: a scan of that directory leaves
        the area's .DIR and long-description file out."""
        for generation in self.GENERATIONS:
            with self.subTest(generation):
                tree = self.tree(generation)
                store = "TOOLS.EXT" if generation == "C" else None
                tree.write("cdrom/TOOLS/TOOLS.DIR", b"")
                if store:
                    tree.write("cdrom/TOOLS/" + store, b"")
                out, _ = self.run_ok(tree, "--report", "real.json", "--scan", "2")
                names = [r["file_name"] for r in
                         self.report(tree, "real.json")["runs"][0]["records_appended"]]
                self.assertEqual(names, ["OLD.ARJ", "TOOL.ZIP"], out)


if __name__ == "__main__":
    unittest.main()
