"""The real binary killed with SIGKILL at random moments of an unattended run over a
generated BBS tree, a few hundred times. After every kill: the records that were there are
unchanged, every record of the .dir file and of extended.dat is whole, each added file's
upload line stands in sysop.log before its record (so the log holds the names of the
records in their order, and at most one more), every ExtendedIndex points at a record that
exists, and a second run completes the job: the .dir file then names exactly the files of
a run that was never killed, none twice."""
import concurrent.futures
import os
import random
import re
import shutil
import signal
import subprocess
import time
import unittest

from reliability_support import (DIR, ENTRY_SIZE, EXTENDED, EXTENDED_SIZE, LISTING, LOG, Checks,
                                 Tree, command, entry, padded, records, run)

KILLS = int(os.environ.get("LOFTWICK_CRASH_RUNS", "300"))
ENTRIES = 600
UPLOAD_NAME = re.compile(rb'Upload "([^"]*)"')


def compact(stored):
    name = stored.replace(" ", "")
    return name[:-1] if name.endswith(".") else name


def dir_names(data):
    return [compact(r[1:1 + min(r[0], 12)].decode("cp437")) for r in records(data, ENTRY_SIZE)]


def age_directories(root):
    """Makes every directory look an hour old, as a CD's are: the program trusts the
    listing of a directory that has not changed for a while, and reads a new one again."""
    then = time.time() - 3600
    for directory, _, _ in os.walk(root):
        os.utime(directory, (then, then))


def build_pristine():
    tree = Tree()
    lines = []
    for i in range(ENTRIES):
        name = f"F{i:05d}.ZIP"
        if i % 7:
            tree.cd_file(name, 100 + 37 * i)
        text = "a game" if i % 3 else "long words " * (5 + i % 11)
        lines.append(f"{name} 01/01/94 {text}")
        if i % 5 == 0:
            lines.append(f"   | more about {name}")
    tree.listing(lines)
    # 40 records of the BBS's own, some of them of listed files, and a partial record.
    old = b"".join(entry(padded(f"F{i:05d}.ZIP" if i % 2 else f"OLD{i:05d}.ZIP"), "old",
                         tail=bytes([i]) * 10) for i in range(0, 200, 5))
    tree.write(DIR, old + b"P" * 70)
    tree.write(EXTENDED, b"X" * (3 * EXTENDED_SIZE))
    tree.write(LOG, b"BBS line\r\n")
    return tree


class KilledRuns(Checks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pristine = build_pristine()
        cls.before = {p: cls.pristine.read(p) for p in (DIR, EXTENDED, LOG)}
        reference = cls.copy_tree(cls.pristine.root + "-reference")
        start = time.monotonic()
        code, _, err = run(reference, LISTING, "1", "2", timeout=120)
        cls.full_run_seconds = time.monotonic() - start
        assert code == 0, err
        cls.reference_names = dir_names(reference.read(DIR))
        reference.cleanup()

    @classmethod
    def tearDownClass(cls):
        cls.pristine.cleanup()

    @classmethod
    def copy_tree(cls, root):
        """A fresh copy of the BBS's drive C; the CD (drive D) is shared, read only."""
        tree = Tree.__new__(Tree)
        tree.root = root
        shutil.copytree(os.path.join(cls.pristine.root, "c"), os.path.join(root, "c"))
        shutil.copy(cls.pristine.path("loftwick.cfg"), root)
        tree.env = dict(cls.pristine.env)
        tree.env["LOFTWICK_DRIVES"] = (f"C={os.path.join(root, 'c')};"
                                       f"D={cls.pristine.path('cdrom')}")
        age_directories(root)
        age_directories(cls.pristine.path("cdrom"))
        return tree

    def kill_once(self, number, moment):
        """Starts a run on a fresh tree and kills it at `moment`: ("after", seconds) from its
        start, or ("record", k, seconds) once k records have landed, a little later."""
        tree = self.copy_tree(f"{self.pristine.root}-kill{number}")
        try:
            proc = subprocess.Popen(command(LISTING, "1", "2"), cwd=tree.root, env=tree.env,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            if moment[0] == "record":
                self.wait_for_record(tree, proc, moment[1])
            time.sleep(moment[-1])
            proc.send_signal(signal.SIGKILL)
            code = proc.wait()
            after = {p: tree.read(p) for p in (DIR, EXTENDED, LOG)}
            second = run(tree, LISTING, "1", "2", timeout=120)
            return code, after, second, tree.read(DIR)
        finally:
            tree.cleanup()

    def wait_for_record(self, tree, proc, k):
        """Waits until the run has appended k whole records or has ended. The first record
        covers the partial one the BBS left, so the file reaches k records at this size."""
        whole_before = len(self.before[DIR]) // ENTRY_SIZE * ENTRY_SIZE
        target = whole_before + k * ENTRY_SIZE
        path = tree.path(DIR)
        while proc.poll() is None and os.stat(path).st_size < target:
            time.sleep(0.0001)

    def check_killed(self, after):
        self.assert_append_only(self.before[DIR], after[DIR], ENTRY_SIZE, ".dir file",
                                killed=True)
        self.assert_append_only(self.before[EXTENDED], after[EXTENDED], EXTENDED_SIZE,
                                "extended.dat", killed=True)
        self.assertTrue(after[LOG].startswith(self.before[LOG]), "sysop.log was rewritten")
        added = dir_names(after[DIR])[len(dir_names(self.before[DIR])):]
        announced = [n.decode("cp437") for n in UPLOAD_NAME.findall(after[LOG])]
        self.assertEqual(announced[:len(added)], added, "a record without its upload line first")
        self.assertLessEqual(len(announced) - len(added), 1)
        old_count = len(dir_names(self.before[DIR]))
        self.assertEqual(added, self.reference_names[old_count:old_count + len(added)])
        extended_count = len(after[EXTENDED]) // EXTENDED_SIZE
        for record in records(after[DIR], ENTRY_SIZE)[old_count:]:
            index = int.from_bytes(record[131:135], "little", signed=True)
            self.assertLess(index, extended_count, "a record points past extended.dat")
        return len(added)

    def test_kill_at_random_moments_then_run_again(self):
        # A third of the kills fall at any moment of a run, which is mostly start-up and
        # the wait before covering the partial record; the rest fall just after a chosen
        # record landed, so the records' writing is hit however fast this machine is.
        rng = random.Random(20260)
        total = len(self.reference_names) - len(dir_names(self.before[DIR]))
        moments = [("after", rng.uniform(0, 1.2 * self.full_run_seconds)) if i % 3 == 0 else
                   ("record", rng.randint(1, total), rng.uniform(0, 0.0005))
                   for i in range(KILLS)]
        workers = max(1, min(4, os.cpu_count() or 1))
        landed = {"before the first record": 0, "among the records": 0, "after the end": 0}
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            results = pool.map(self.kill_once, range(KILLS), moments)
            for number, (code, after, second, final) in enumerate(results):
                with self.subTest(kill=number, moment=moments[number]):
                    added = self.check_killed(after)
                    where = ("after the end" if code == 0 else "before the first record"
                             if added == 0 else "among the records")
                    landed[where] += 1
                    self.assert_ended_cleanly(*second)
                    self.assertEqual(len(final) % ENTRY_SIZE, 0, "the partial record stayed")
                    self.assert_append_only(self.before[DIR], final, ENTRY_SIZE, ".dir file")
                    self.assertEqual(dir_names(final), self.reference_names)
        print(f"\ncrash points: {KILLS} kills over {self.full_run_seconds:.2f} s runs adding "
              f"{total} records: " + "; ".join(f"{k} {v}" for k, v in landed.items()))
        self.assertGreater(landed["among the records"], KILLS // 4,
                           "too few kills landed while records were written")


if __name__ == "__main__":
    unittest.main()
