"""Whole unattended runs of the real binary on the boards of the later host generations:
Renegade Y2Ka2 (B) and Renegade 1.40 (C). The .DIR, the long-description store and
SYSOP.LOG are compared with bytes built here from the hosts' record layouts; a second run
adds nothing; a tree of a build LOFTWICK does not know is refused with nothing written."""
import os
import random
import unittest

import report_schema
from bbstree import Tree, faketime_env
from bbs_records import (area, b_area, b_config, b_day_number, b_entry, b_extended, b_user,
                         bbs_config, c_area, c_config, c_entry, c_file_date, c_user, entry,
                         ext_text, padded, user)

# The clock stands still at 17:43:09 on 23 December 2026, so every stamp is that second.
NOW = "2026-12-23 17:43:09"
TODAY = (2026, 12, 23)
HEADER_TEXTS = [b" ", b"^3LOFTWICK Logon^5 [5:43 pm  Wed Dec 23, 2026]^4 (Keyboard)^3"]
SUMMARY_TEXT = b"^4Read: ^30^4 / Time on: ^30"
STAMP = b"[05:43:09 PM]"

LONG_TEXT = ("This is a long description that goes over the limit of forty seven characters "
             "and then continues for a while so that we see several extended lines being "
             "filled with text up to the end of the line and beyond.")
LONG_LINES = ["limit of forty seven characters and then ",
              "continues for a while so that we see several ",
              "extended lines being filled with text up to ",
              "the end of the line and beyond."]
LISTING = [
    "GAME.ZIP 01/12/94 A game",
    "   | with sound",
    "NOPE.ZIP 01/01/94 not on the CD",
    "OLD.ZIP 01/01/94 listed before",
    "LONG.ZIP 03/03/94 " + LONG_TEXT,
]
SIZES = {"GAME.ZIP": 5000, "LONG.ZIP": 1048576, "OLD.ZIP": 10}


def upload_text(name, kilobytes, area="Games"):
    return b'   ^3Upload "%s" to %s (%dk)' % (name.encode(), area.encode(), kilobytes)


def log_lines(texts, stamped=False):
    """The lines as LOFTWICK writes them, with the third generation's stamp when it is on."""
    if stamped:
        return b"".join(b"^0  " + STAMP + b"^1 " + t + b"^0\r\n" for t in texts)
    return b"".join(t + b"\r\n" for t in texts)


class HostTree(Tree):
    """A Tree whose host files are those of generation A, B or C."""

    def __init__(self, generation, config=None, users=("SYSOP", "Jane Sysop"), areas=None):
        super().__init__(cfg=b"C:\\RG\\\r\n1\r\n1\r\n")
        self.generation = generation
        data = "C:\\RG\\DATA\\"
        logs = "C:\\RG\\LOGS\\"
        areas = areas or [("Games", "GAMES", "D:\\FILES\\")]
        if generation == "A":
            config = config or bbs_config(data, logs, use_points=1, kb_per_point=10)
            self.write("c/RG/DATA/USERS.DAT", b"".join(user(u) for u in users))
            self.write("c/RG/DATA/FBASES.DAT", b"".join(area(*a) for a in areas))
        elif generation == "B":
            config = config or b_config(data, logs, use_points=1, kb_per_point=10)
            self.write("c/RG/DATA/USERS.DAT", b"".join(b_user(u) for u in users))
            self.write("c/RG/DATA/FBASES.DAT", b"".join(b_area(*a) for a in areas))
        else:
            config = config or c_config(data, logs, use_points=1, kb_per_point=10, time_stamp=1)
            self.write("c/RG/DATA/USERS.DAT", b"".join(c_user(u) for u in users))
            self.write("c/RG/DATA/FBASES.DAT", b"".join(c_area(*a) for a in areas))
        self.write("c/RG/RENEGADE.DAT", config)
        self.env["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"

    def run_at_now(self, *args):
        return self.run(*args, faketime=NOW)

    def snapshot(self):
        """Every file of the tree with its bytes."""
        files = {}
        for directory, _, names in os.walk(self.root):
            for name in names:
                full = os.path.join(directory, name)
                with open(full, "rb") as f:
                    files[os.path.relpath(full, self.root)] = f.read()
        return files


class SecondGeneration(unittest.TestCase):
    def setUp(self):
        self.tree = HostTree("B")
        self.old = b_entry(padded("OLD.ZIP"), "listed before", size=10, owner=1,
                           owner_name="JANE SYSOP", date=(2000, 1, 15), pointer=0)
        self.old_extended = b_extended(["an old long description"])
        self.tree.write("c/RG/DATA/GAMES.DIR", self.old)
        self.tree.write("c/RG/DATA/EXTENDED.DAT", self.old_extended)
        for name, size in SIZES.items():
            self.tree.cd_file(name, size)
        self.tree.listing(LISTING)

    def tearDown(self):
        self.tree.cleanup()

    def test_records_store_and_log(self):
        code, out, err = self.tree.run_at_now("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        fields = dict(owner=1, owner_name="JANE SYSOP", date=TODAY)
        game = b_entry(padded("GAME.ZIP"), "A game with sound", points=1, size=5000, **fields)
        long = b_entry(padded("LONG.ZIP"), "This is a long description that goes over the ",
                       points=102, size=1048576, pointer=1, **fields)
        self.assertEqual(self.tree.read("c/RG/DATA/GAMES.DIR"), self.old + game + long)
        self.assertEqual(self.tree.read("c/RG/DATA/EXTENDED.DAT"),
                         self.old_extended + b_extended(LONG_LINES))
        self.assertEqual(self.tree.read("c/RG/LOGS/SYSOP.LOG"), log_lines(
            HEADER_TEXTS + [upload_text("GAME.ZIP", 4), upload_text("LONG.ZIP", 1024),
                            SUMMARY_TEXT]))
        self.assertIn("Uploading GAME.ZIP to Games", out.splitlines())
        self.assertIn("OLD.ZIP already exists in D:\\FILES\\ File Listing", out.splitlines())
        self.assertEqual(b_day_number(*TODAY), 15331)

        # The same CD again adds nothing.
        before = self.tree.snapshot()
        code, _, err = self.tree.run_at_now("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        after = self.tree.snapshot()
        log = "c/RG/LOGS/SYSOP.LOG"
        self.assertEqual(after.pop(log), before.pop(log) + log_lines(HEADER_TEXTS + [SUMMARY_TEXT]))
        self.assertEqual(after, before)

    def test_a_printer_only_log_is_not_written(self):
        self.tree.write("c/RG/RENEGADE.DAT", b_config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\",
                                                      log_type=2))
        code, _, err = self.tree.run_at_now("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        self.assertEqual(self.tree.read("c/RG/LOGS/SYSOP.LOG"), b"")
        self.assertEqual(len(self.tree.read("c/RG/DATA/GAMES.DIR")), 3 * 148)


class ThirdGeneration(unittest.TestCase):
    def setUp(self):
        self.tree = HostTree("C")
        self.old_text = ext_text(["an old long description"])
        self.old = c_entry(padded("OLD.ZIP"), "listed before", size=10, owner=1,
                           owner_name="JANE SYSOP", text_pointer=1,
                           text_size=len(self.old_text))
        self.tree.write("c/RG/DATA/GAMES.DIR", self.old)
        self.tree.write("c/RG/DATA/GAMES.EXT", self.old_text)
        # Left from the board's upgrade: never read, never written.
        self.tree.write("c/RG/DATA/EXTENDED.DAT", b"left from an upgrade")
        for name, size in SIZES.items():
            self.tree.cd_file(name, size)
        self.tree.listing(LISTING)

    def tearDown(self):
        self.tree.cleanup()

    def test_records_ext_and_stamped_log(self):
        code, out, err = self.tree.run_at_now("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        fields = dict(owner=1, owner_name="JANE SYSOP", date=TODAY)
        long_text = ext_text(LONG_LINES)
        game = c_entry(padded("GAME.ZIP"), "A game with sound", points=1, size=5000, **fields)
        long = c_entry(padded("LONG.ZIP"), "This is a long description that goes over the ",
                       points=102, size=1048576, text_pointer=len(self.old_text) + 1,
                       text_size=len(long_text), **fields)
        self.assertEqual(self.tree.read("c/RG/DATA/GAMES.DIR"), self.old + game + long)
        self.assertEqual(self.tree.read("c/RG/DATA/GAMES.EXT"), self.old_text + long_text)
        self.assertEqual(self.tree.read("c/RG/DATA/EXTENDED.DAT"), b"left from an upgrade")
        self.assertEqual(self.tree.read("c/RG/LOGS/SYSOP.LOG"), log_lines(
            HEADER_TEXTS + [upload_text("GAME.ZIP", 4), upload_text("LONG.ZIP", 1024),
                            SUMMARY_TEXT], stamped=True))
        self.assertEqual(c_file_date(*TODAY) % 86400, 1)

        before = self.tree.snapshot()
        code, _, err = self.tree.run_at_now("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        after = self.tree.snapshot()
        log = "c/RG/LOGS/SYSOP.LOG"
        self.assertEqual(after.pop(log), before.pop(log) + log_lines(
            HEADER_TEXTS + [SUMMARY_TEXT], stamped=True))
        self.assertEqual(after, before)

    def test_a_missing_ext_is_created_beside_the_dir(self):
        self.tree.write("c/RG/DATA/GAMES.DIR", b"")
        os.remove(self.tree.path("c/RG/DATA/GAMES.EXT"))
        code, _, err = self.tree.run_at_now("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        self.assertEqual(self.tree.read("c/RG/DATA/GAMES.EXT"), ext_text(LONG_LINES))

    def test_stripped_and_unstamped_logs(self):
        cases = [
            ("stamps off", dict(time_stamp=0), log_lines(
                HEADER_TEXTS + [upload_text("GAME.ZIP", 4)])),
            ("11,422 bytes: never stamped", dict(time_stamp=1, size=11422), log_lines(
                HEADER_TEXTS + [upload_text("GAME.ZIP", 4)])),
            ("stamped and stripped", dict(time_stamp=1, strip=1),
             b"  " + STAMP + b"  \r\n"
             + b"  " + STAMP + b" LOFTWICK Logon [5:43 pm  Wed Dec 23, 2026] (Keyboard)\r\n"
             + b"  " + STAMP + b'    Upload "GAME.ZIP" to Games (4k)\r\n'),
        ]
        for what, config, expected_start in cases:
            with self.subTest(what):
                self.tree.write("c/RG/RENEGADE.DAT",
                                c_config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\", **config))
                self.tree.write("c/RG/DATA/GAMES.DIR", b"")
                self.tree.write("c/RG/LOGS/SYSOP.LOG", b"")
                code, _, err = self.tree.run_at_now("D:\\FILES\\FILES.BBS", "1", "2")
                self.assertEqual(code, 0, err)
                self.assertTrue(self.tree.read("c/RG/LOGS/SYSOP.LOG").startswith(expected_start),
                                self.tree.read("c/RG/LOGS/SYSOP.LOG"))


class RefusalChecks:
    def check_refused(self, tree, file_part, found_part, *args):
        for name, size in SIZES.items():
            tree.cd_file(name, size)
        tree.listing(LISTING)
        before = tree.snapshot()
        code, out, err = tree.run_at_now(*(args or ("D:\\FILES\\FILES.BBS", "1", "2")))
        self.assertEqual(code, 40, out + err)
        self.assertEqual(tree.snapshot(), before)
        refusals = [line for line in err.splitlines() if file_part.lower() in line.lower()]
        self.assertEqual(len(refusals), 1, err)
        self.assertTrue(refusals[0].startswith("loftwick: "), refusals[0])
        self.assertIn(found_part, refusals[0])
        self.assertIn("LOFTWICK knows", refusals[0])
        self.assertIn("nothing was written.", out.replace("\n", ""))  # the screen's rows


class Refusal(RefusalChecks, unittest.TestCase):
    """A tree LOFTWICK cannot name, or whose files do not fit the generation, is refused with
    exit code 40 before anything is written."""

    def test_unknown_renegade_dat_size(self):
        tree = HostTree("B", config=b_config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\") + bytes(26))
        self.addCleanup(tree.cleanup)
        self.check_refused(tree, "RENEGADE.DAT", "9499 bytes long")

    def test_a_dir_of_another_generation(self):
        tree = HostTree("C")
        self.addCleanup(tree.cleanup)
        tree.write("c/RG/DATA/GAMES.DIR", entry(padded("GAME.ZIP"), "A game", date="01/15/00"))
        self.check_refused(tree, "GAMES.DIR", "record 0's TextSize is 12592")

    def test_users_of_another_generation(self):
        tree = HostTree("B")
        self.addCleanup(tree.cleanup)
        tree.write("c/RG/DATA/USERS.DAT", bytes(1567))
        self.check_refused(tree, "USERS.DAT", "1567 bytes long")

    def test_the_forced_generation_is_still_checked(self):
        tree = HostTree("B", config=b_config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\") + bytes(26))
        self.addCleanup(tree.cleanup)
        tree.env["LOFTWICK_HOST"] = "C"
        self.check_refused(tree, "RENEGADE.DAT", "DataPath")

    def test_a_whole_disc_is_refused_as_a_single_run_is(self):
        tree = HostTree("B", config=b_config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\") + bytes(26))
        self.addCleanup(tree.cleanup)
        self.check_refused(tree, "RENEGADE.DAT", "9499 bytes long", "--cd", "D:\\", "2")

    def test_the_forced_generation_reads_an_unknown_size(self):
        tree = HostTree("B", config=b_config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\") + bytes(26))
        self.addCleanup(tree.cleanup)
        tree.env["LOFTWICK_HOST"] = "B"
        tree.cd_file("GAME.ZIP", 5000)
        tree.listing(LISTING[:2])
        code, _, err = tree.run_at_now("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        self.assertEqual(len(tree.read("c/RG/DATA/GAMES.DIR")), 148)


def filled(record, offset, length=255, fill=b"\xff"):
    """`record` with a length byte of `length` at `offset` and `fill` bytes after it."""
    changed = bytearray(record)
    changed[offset] = length
    changed[offset + 1:offset + 1 + length] = fill * length
    return bytes(changed[:len(record)])


def random_bytes(size, seed):
    rng = random.Random(seed)
    return bytes(rng.randrange(256) for _ in range(size))


class FirstGenerationRefusal(RefusalChecks, unittest.TestCase):
    """Generation A's renegade.dat, fbases.dat, users.dat and .dir are held to the lengths
    and sizes of their layouts as B's and C's are: length bytes that run past their fields,
    a file of another size, or random bytes, are refused with exit code 40 before anything
    is written or created."""

    DATA, LOGS = "C:\\RG\\DATA\\", "C:\\RG\\LOGS\\"
    GAMES = area("Games", "GAMES", "D:\\FILES\\")
    OLD = entry(padded("OLD.ZIP"), "listed before", date="01/15/00")

    def cases(self):
        config = bbs_config(self.DATA, self.LOGS)
        return [
            # (what, file, bytes, the file named, what it says)
            ("DataPath of 255", "c/RG/RENEGADE.DAT", filled(config, 0), "RENEGADE.DAT",
             "DataPath at offset 0 has a length of 255 (at most 122)"),
            ("DataPath running into LogsPath", "c/RG/RENEGADE.DAT", filled(config, 0, 123, b"C"),
             "RENEGADE.DAT", "DataPath at offset 0 has a length of 123 (at most 122)"),
            ("AreaPath of 255", "c/RG/DATA/FBASES.DAT", filled(self.GAMES, 54), "FBASES.DAT",
             "record 0's AreaPath has a length of 255 (at most 182)"),
            ("another area's AreaFileName of 255", "c/RG/DATA/FBASES.DAT",
             self.GAMES + filled(self.GAMES, 41), "FBASES.DAT",
             "record 1's AreaFileName has a length of 255 (at most 12)"),
            ("random bytes after the area", "c/RG/DATA/FBASES.DAT",
             self.GAMES + random_bytes(500, 1), "FBASES.DAT",
             "737 bytes long, not a whole number of 237-byte records"),
            ("users.dat of 0xFF bytes", "c/RG/DATA/USERS.DAT", b"\xff" * 2000, "USERS.DAT",
             "2000 bytes long, not a whole number of 1567-byte records"),
            ("users.dat of random bytes", "c/RG/DATA/USERS.DAT", random_bytes(3000, 2),
             "USERS.DAT", "3000 bytes long"),
            ("users.dat empty", "c/RG/DATA/USERS.DAT", b"", "USERS.DAT", "holds no user"),
            ("a .dir record of 0xFF bytes", "c/RG/DATA/GAMES.DIR", self.OLD + b"\xff" * 146,
             "GAMES.DIR", "record 1's FileName has a length of 255 (at most 12)"),
            ("a .dir Description of 255", "c/RG/DATA/GAMES.DIR", filled(self.OLD, 13),
             "GAMES.DIR", "record 0's Description has a length of 255 (at most 60)"),
            ("a .dir of random bytes", "c/RG/DATA/GAMES.DIR", self.OLD + random_bytes(146 * 3, 3),
             "GAMES.DIR", "record 1's "),
        ]

    def test_each_damaged_file_is_refused_with_nothing_written(self):
        for what, path, data, file_part, found_part in self.cases():
            for args in (("D:\\FILES\\FILES.BBS", "1", "2"), ("--dry-run", "D:\\FILES\\FILES.BBS",
                                                             "1", "2")):
                with self.subTest(what, args=args[0]):
                    tree = HostTree("A")
                    self.addCleanup(tree.cleanup)
                    tree.write(path, data)
                    self.check_refused(tree, file_part, found_part, *args)

    def test_a_partial_record_at_the_end_of_the_dir_is_not_looked_at(self):
        tree = HostTree("A")
        self.addCleanup(tree.cleanup)
        tree.write("c/RG/DATA/GAMES.DIR", self.OLD + b"\xff" * 145)
        tree.cd_file("GAME.ZIP", 5000)
        tree.listing(LISTING[:2])
        code, _, err = tree.run_at_now("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        written = tree.read("c/RG/DATA/GAMES.DIR")
        self.assertEqual((len(written), written[:146]), (292, self.OLD))


class WholeDiscRefusal(unittest.TestCase):
    """On a whole disc, an area whose host files do not fit is that area's result: it is
    passed over with nothing written to it, named in the summary, the report and on
    standard error, and the other areas go on."""

    def test_a_refused_area_is_passed_over_and_the_others_entered(self):
        areas = [("Area %d" % n, "AREA%d" % n, "D:\\DIR%d\\" % n) for n in (1, 2, 3, 4)]
        tree = HostTree("B", areas=areas)
        self.addCleanup(tree.cleanup)
        for n in (1, 2, 3, 4):
            tree.write("cdrom/DIR%d/GAME%d.ZIP" % (n, n), b"x" * 500)
            tree.write("cdrom/DIR%d/FILES.BBS" % n, b"GAME%d.ZIP 01/12/94 A game\r\n" % n)
        first_generation = entry(padded("OLD.ZIP"), "listed before", date="01/15/00") * 2
        tree.write("c/RG/DATA/AREA3.DIR", first_generation)
        report = tree.path("disc.json")
        code, out, err = tree.run_at_now("--report", report, "--cd", "D:\\", "2")
        self.assertEqual(code, 43, out + err)
        for n in (1, 2, 4):
            self.assertEqual(len(tree.read("c/RG/DATA/AREA%d.DIR" % n)), 148, n)
        self.assertEqual(tree.read("c/RG/DATA/AREA3.DIR"), first_generation)
        self.assertIn("Whole disc D:\\: 4 areas, 3 listings read, 0 without a listing, "
                      "1 refused", out)
        self.assertIn("   3  Area 3                          refused: C:\\RG\\DATA\\AREA3.DIR"
                      " (standard error says why)", out.splitlines())
        refusals = [line for line in err.splitlines() if "AREA3.DIR: " in line]
        self.assertEqual(len(refusals), 1, err)
        self.assertIn("record 0's UploadDate \"01/15/00\"", refusals[0])
        document = report_schema.load_report(report)
        self.assertEqual(report_schema.problems(document), [])
        self.assertEqual([run["area_number"] for run in document["runs"]], [1, 2, 3, 4])
        refused = document["runs"][2]
        self.assertEqual((refused["listing_state"], refused["exit_code"]), ("not read", 40))
        self.assertEqual(refused["counts"]["added"], 0)
        self.assertIn("record 0's UploadDate", refused["refused"])
        self.assertEqual([run["refused"] for run in document["runs"][::3]], [None, None])
        failure = document["failure"]
        self.assertEqual((failure["code"], failure["operation"], failure["area_number"]),
                         (40, "check", 3))
        self.assertTrue(failure["native_path"].endswith("/c/RG/DATA/AREA3.DIR"), failure)
        self.assertEqual(document["exit_code"], 43)


class SoftWarnings(unittest.TestCase):
    """Values the host would not write but that harm nothing: one standard-error line each,
    and the run goes on. The same on a whole disc."""

    def test_warnings_of_renegade_dat(self):
        data, logs = "C:\\RG\\DATA\\", "C:\\RG\\LOGS\\"
        cases = [
            ("B, LastDate of A's form", "B", b_config(data, logs, last_date="12/31/99"),
             ['LastDate "12/31/99" is not of the form MM-DD-YYYY']),
            ("C, DataPath names no directory", "C", c_config("C:\\RG\\GONE\\", logs),
             ["DataPath C:\\RG\\GONE\\ names no directory"]),
            ("B, DataPath names a file", "B", b_config("C:\\RG\\FILE\\", logs),
             ["DataPath C:\\RG\\FILE\\ names no directory"]),
            ("C, a sound file", "C", c_config(data, logs, last_date="12-23-2026"), []),
            ("C, 11422 bytes", "C", c_config(data, logs, size=11422, last_date="12-23-2026"),
             ["11422 bytes, a build that may or may not stamp its log lines; sysop.log lines "
              "are written without a time stamp"]),
        ]
        for what, generation, config, warnings in cases:
            for args in (("D:\\FILES\\FILES.BBS", "1", "2"), ("--cd", "D:\\", "2")):
                with self.subTest(what=what, args=args[0]):
                    tree = HostTree(generation, config=config)
                    self.addCleanup(tree.cleanup)
                    tree.write("c/RG/FILE", b"a file, not a directory")
                    tree.cd_file("GAME.ZIP", 5000)
                    tree.listing(LISTING[:1])
                    _, _, err = tree.run_at_now(*args)
                    found = [line for line in err.splitlines() if "renegade.dat: " in line]
                    self.assertEqual(found, ["loftwick: C:\\RG\\renegade.dat: " + w
                                             for w in warnings], err)
                    if "DataPath" not in what:
                        self.assertEqual(len(tree.read("c/RG/DATA/GAMES.DIR")),
                                         148 if generation == "B" else 124)


class Limits(unittest.TestCase):
    """What the host's records can hold: files below 4 GB (A and B) or 2 GB (C), and in the
    later generations .DIR files of up to 32,767 records."""

    def sparse_file(self, tree, name, size):
        path = tree.path("cdrom/FILES/" + name)
        with open(path, "wb") as f:
            f.truncate(size)

    def run_sizes(self, tree, sizes):
        for name, size in sizes:
            self.sparse_file(tree, name, size)
        tree.listing(["%s 01/01/94 a disc image" % name for name, _ in sizes])
        return tree.run_at_now("D:\\FILES\\FILES.BBS", "1", "2")

    def test_too_large_files_are_passed_over(self):
        four, two = 1 << 32, 1 << 31
        cases = [
            ("B", [("HUGE.ISO", four), ("BIG.ISO", four - 1)], "4 GB", 148,
             lambda data: (data[78], int.from_bytes(data[79:81], "little"),
                           int.from_bytes(data[74:76], "little")), (127, 65535, 32767)),
            ("C", [("HUGE.ISO", two), ("BIG.ISO", two - 1)], "2 GB", 124,
             lambda data: int.from_bytes(data[70:74], "little"), two - 1),
        ]
        for generation, sizes, limit, record_size, field, expected in cases:
            with self.subTest(generation):
                tree = HostTree(generation)
                self.addCleanup(tree.cleanup)
                code, out, err = self.run_sizes(tree, sizes)
                self.assertEqual(code, 0, err)
                lines = out.splitlines()
                self.assertIn("HUGE.ISO is %s or larger: not entered" % limit, lines)
                self.assertIn("Uploading BIG.ISO to Games", lines)
                self.assertTrue(lines[-1].startswith(
                    "loftwick: 2 entries read, 1 files added, 1 missing (1 too large), "
                    "0 already listed, "), lines[-1])
                self.assertIn("loftwick: HUGE.ISO is %s or larger: not entered" % limit,
                              err.splitlines())
                data = tree.read("c/RG/DATA/GAMES.DIR")
                self.assertEqual(len(data), record_size)
                self.assertEqual(field(data), expected)
                self.assertNotIn(b"HUGE.ISO", tree.read("c/RG/LOGS/SYSOP.LOG"))

    def test_the_first_generation_passes_over_files_of_4_gb(self):
        tree = Tree()
        self.addCleanup(tree.cleanup)
        tree.env["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"
        self.sparse_file(tree, "HUGE.ISO", 1 << 32)
        tree.listing(["HUGE.ISO 01/01/94 a disc image"])
        code, out, err = tree.run("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, err)
        self.assertIn("HUGE.ISO is 4 GB or larger: not entered", out.splitlines())
        self.assertIn("loftwick: HUGE.ISO is 4 GB or larger: not entered", err.splitlines())
        self.assertFalse(tree.exists("c/RG/DATA/GAMES.DIR") and
                         tree.read("c/RG/DATA/GAMES.DIR"))

    def test_a_full_area_takes_no_more(self):
        for generation, record in (("B", b_entry(padded("OLD.ZIP"), date=TODAY)),
                                   ("C", c_entry(padded("OLD.ZIP")))):
            with self.subTest(generation):
                tree = HostTree(generation)
                self.addCleanup(tree.cleanup)
                full = record * 32767
                tree.write("c/RG/DATA/GAMES.DIR", full)
                tree.cd_file("GAME.ZIP", 5000)
                tree.cd_file("OLD.ZIP", 10)
                tree.listing(["GAME.ZIP 01/12/94 A game", "OLD.ZIP 01/01/94 listed before"])
                code, out, err = tree.run_at_now("--report", "full.json",
                                                 "D:\\FILES\\FILES.BBS", "1", "2")
                self.assertEqual(code, 0, err)
                lines = out.splitlines()
                self.assertIn("GAME.ZIP not entered: Games is full (32767 files)", lines)
                run = report_schema.load_report(tree.path("full.json"))["runs"][0]
                self.assertEqual((run["area_full"], run["counts"]["area_full"]), (["GAME.ZIP"], 1))
                self.assertIn("OLD.ZIP already exists in D:\\FILES\\ File Listing", lines)
                self.assertTrue(lines[-1].startswith(
                    "loftwick: 2 entries read, 0 files added, 0 missing, 1 already listed, "
                    "1 passed over: area full, "), lines[-1])
                self.assertEqual(tree.read("c/RG/DATA/GAMES.DIR"), full)
                self.assertNotIn(b"Upload", tree.read("c/RG/LOGS/SYSOP.LOG"))

                # One record fewer, and the file goes in as record 32,766.
                tree.write("c/RG/DATA/GAMES.DIR", record * 32766)
                code, _, err = tree.run_at_now("D:\\FILES\\FILES.BBS", "1", "2")
                self.assertEqual(code, 0, err)
                self.assertEqual(len(tree.read("c/RG/DATA/GAMES.DIR")), len(full))


if __name__ == "__main__":
    unittest.main()
