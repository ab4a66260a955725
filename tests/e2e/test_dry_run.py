"""--dry-run on the real binary: every step of a run, nothing written. The records it
shows are the records the real run then appends, and no file is ever opened for writing."""
import os
import re
import subprocess
import unittest

import report_schema
from bbstree import BINARY, Tree
from traced_run import strace_works, traced_run

VIEW = os.path.join(os.path.dirname(BINARY), "..", "view", "loftwick-view")

LONG = ("a description long enough to need extended.dat, since it goes on well past the "
        "forty-seven characters of the record's own line")


def snapshot(tree):
    """Every file of the tree: its bytes and its time of last change."""
    files = {}
    for directory, _, names in os.walk(tree.root):
        for name in names:
            full = os.path.join(directory, name)
            with open(full, "rb") as f:
                files[os.path.relpath(full, tree.root)] = (f.read(), os.stat(full).st_mtime_ns)
    return files


class DryRun(unittest.TestCase):
    def setUp(self):
        self.tree = Tree(use_points=1, kb_per_point=10)
        t = self.tree
        t.write("c/RG/DATA/GAMES.DIR", b"")
        for name, size in (("GAME.ZIP", 5000), ("TOOL.ZIP", 256), ("LONG.ZIP", 70000)):
            t.cd_file(name, size)
        t.listing(["GAME.ZIP 01/12/94 A game", "   | with sound",
                   "TOOL.ZIP 02/02/94 A tool", "GAME.ZIP 01/12/94 again",
                   "NOPE.ZIP 01/01/94 not there", "LONG.ZIP 03/03/94 " + LONG])

    def tearDown(self):
        self.tree.cleanup()

    def dry_run(self, *args):
        return self.tree.run("--dry-run", *args)

    def test_every_mode_writes_and_creates_nothing(self):
        os.remove(self.tree.path("c/RG/DATA/GAMES.DIR"))  # a real run would create it
        before = snapshot(self.tree)
        runs = [
            (("D:\\FILES\\FILES.BBS", "1", "2"), b""),
            # The other two modes end when their input does (exit code 255).
            (("D:\\FILES\\FILES.BBS", "0", "2"), b"1\n\n"),
            ((), b"D:\\FILES\\FILES.BBS\n2\n1\n\n"),
        ]
        for args, keys in runs:
            with self.subTest(args):
                _, out, err = self.tree.run("--dry-run", *args, stdin=keys)
                self.assertIn("Would upload GAME.ZIP to Games", out.splitlines(), err)
                self.assertEqual(snapshot(self.tree), before)

    def test_the_screens_say_would_and_the_records_follow_the_summary(self):
        code, out, err = self.dry_run("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        lines = out.splitlines()
        self.assertIn("Would upload TOOL.ZIP to Games", lines)
        self.assertNotIn("Uploading TOOL.ZIP to Games", lines)
        self.assertIn("GAME.ZIP already exists in D:\\FILES\\ File Listing", lines)
        self.assertIn("A total of 3 files would be Uploaded to Games...", lines)
        summary = [line for line in lines if line.startswith("loftwick: ")]
        self.assertEqual(len(summary), 1)
        self.assertRegex(summary[0], r"^loftwick: dry run, nothing written: 5 entries read, "
                                     r"3 files would be added, 1 missing, 1 already listed, ")
        records = lines[lines.index(summary[0]) + 1:]
        self.assertIn("C:\\RG\\DATA\\GAMES.dir: 3 FileEntryRecords of 146 bytes", records)
        heads = [line for line in records if line.startswith("record ")]
        self.assertEqual(len(heads), 1)
        rows = records[records.index(heads[0]) + 1:]
        self.assertRegex(rows[0], r"^ +0  GAME    \.ZIP +5000  04/10/95 +1  SYSOP +A game with sound$")
        self.assertRegex(rows[2], r"^ +2  LONG    \.ZIP +70000 .* a description long enough to need$")
        # The extended lines stand under the description.
        column = heads[0].index("Description")
        self.assertEqual(rows[3], " " * column + "extended.dat, since it goes on well past the ")

    def test_the_real_run_then_appends_exactly_the_records_shown(self):
        """The dry run's list, but for the extended lines under the records, is byte for
        byte what loftwick-view shows of the records the real run then appends; the
        extended lines are those the real run stores."""
        code, out, _ = self.dry_run("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0)
        lines = out.splitlines()
        summary_at = [i for i, line in enumerate(lines) if line.startswith("loftwick: ")][0]
        shown = lines[summary_at + 1:]
        column = [line for line in shown if line.startswith("record ")][0].index("Description")
        extended_lines = [line for line in shown if line.startswith(" " * column + "")
                          and line[:column].strip() == "" and line.strip()]
        table = [line for line in shown if line not in extended_lines]
        report = self.tree.path("real.json")
        code, _, err = self.tree.run("--report", report, "D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        view = subprocess.run([VIEW, "--from", "0", "C:\\RG\\DATA\\GAMES.dir"],
                              capture_output=True, env=self.tree.env, cwd=self.tree.root)
        self.assertEqual(view.returncode, 0, view.stderr)
        self.assertEqual(view.stdout, ("\n".join(table) + "\n").encode("utf-8"))
        stored = report_schema.load_report(report)["runs"][0]["records_appended"][2]
        self.assertEqual([line[column:] for line in extended_lines], stored["extended_lines"])
        self.assertEqual(len(extended_lines), 2)

    def test_the_report_of_a_dry_run_is_the_real_runs_but_for_its_mark(self):
        dry_report, real_report = self.tree.path("dry.json"), self.tree.path("real.json")
        self.assertEqual(self.tree.run("--dry-run", "--report", dry_report,
                                       "D:\\FILES\\FILES.BBS", "1", "2")[0], 0)
        self.assertEqual(self.tree.run("--report", real_report,
                                       "D:\\FILES\\FILES.BBS", "1", "2")[0], 0)
        dry, real = (report_schema.load_report(p) for p in (dry_report, real_report))
        for document in (dry, real):
            self.assertEqual(report_schema.problems(document), [])
        self.assertTrue(dry["inputs"]["dry_run"])
        self.assertFalse(real["inputs"]["dry_run"])
        self.assertEqual(len(dry["runs"][0]["records_appended"]), 3)
        for key in ("records_appended", "missing", "already_listed", "counts"):
            self.assertEqual(dry["runs"][0][key], real["runs"][0][key], key)
        # A file the run creates (extended.dat here) is named as the real run names it.
        self.assertIn(self.tree.path("c/RG/DATA/EXTENDED.DAT"),
                      [f["native_path"] for f in real["host_files"]])
        self.assertEqual(dry["host_files"], real["host_files"])

    @unittest.skipUnless(strace_works(), "strace is missing or cannot trace here")
    def test_no_file_is_opened_for_writing(self):
        """Root may write any file whatever its permissions: the proof is the system calls."""
        calls_traced = ("open,openat,openat2,creat,truncate,ftruncate,rename,renameat,renameat2,"
                        "unlink,unlinkat,mkdir,mkdirat,link,symlink")
        for args in (("D:\\FILES\\FILES.BBS", "1", "2"), ("--cd", "D:\\", "2")):
            with self.subTest(args):
                proc, calls = traced_run(self.tree, calls_traced, ["--dry-run", *args])
                self.assertIn(proc.returncode, (0, 42), proc.stderr)
                opens = [c for c in calls if re.search(r"\bopen(at2?)?\(", c)]
                self.assertTrue(any("FILES.BBS" in c for c in opens), calls[:20])
                writing = [c for c in calls
                           if re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND", c)
                           or re.search(r"\b(creat|truncate|ftruncate|rename\w*|unlink\w*|"
                                        r"mkdir\w*|link|symlink)\(", c)]
                self.assertEqual(writing, [])


if __name__ == "__main__":
    unittest.main()
