"""Descriptions from inside archives (--diz, --diz=prefer) and areas without a listing
(--scan), on the real binary over a tree of archives the test makes itself: ZIP, 7z and
tar.gz with bsdtar, LHA byte by byte from its level-0 header; one without a description
file, one with ANSI art and a SAUCE record, two with terminal control strings, a 40-line one, an encrypted one, a truncated
one, one whose FILE_ID.DIZ is 1 MiB, and an ARJ. The records are checked byte for byte."""
import os
import random
import shutil
import struct
import subprocess
import tempfile
import unittest

from bbs_records import extended_lines
from bbstree import Tree, entry, padded
from test_screens_terminal import Program

DAY_1995_04_10 = 3751
MEMBER_TIME = 758332800  # 1994-01-12: the members' time in every archive
FIELDS = dict(uploader=0, uploader_name="SYSOP", date="04/10/95", day=DAY_1995_04_10)

BOX_TOP = b"\xc9" + b"\xcd" * 20 + b"\xbb"
BOX_BOTTOM = b"\xc8" + b"\xcd" * 20 + b"\xbc"
GAME_DIZ = BOX_TOP + b"\r\n\xba  Cool Game v1.0   \xba\r\n Shoot them all!\r\n" + BOX_BOTTOM + b"\r\n"
SAUCE = b"SAUCE00" + b" " * 97 + b"\x00" + bytes(23)
ART_ANS = b"\x1b[2J\x1b[1;36mNeon\x1b[3CDemo\x1b[0m\r\n\x1a" + SAUCE
FORTY_LINES = b"".join(b"Line %d of the long description\r\n" % i for i in range(40))
HUGE_DIZ = b"".join(b"The huge demo, line %d of very many\r\n" % i for i in range(30000))
assert len(HUGE_DIZ) > 1 << 20


def fill_line(text):
    """One line of the word-wrap at 47 characters, taken off the front of text[0]."""
    line = ""
    while True:
        p = text[0].find(" ") + 1
        if p > 1 and len(line) + p <= 47:
            line += text[0][:p]
            text[0] = text[0][p:]
            if len(line) + text[0].find(" ") + 1 >= 47:
                return line
            continue
        if p <= 1 and len(line) + len(text[0]) <= 47:
            line += text[0]
            text[0] = ""
        return line


def split(text):
    """The description rules on a text with no leading fields: main line and extended."""
    text = text[:235]
    while "  " in text:
        text = text.replace("  ", " ")
    work = [text]
    description = fill_line(work)
    if len(work[0]) <= 1:
        return description, None
    return description, [fill_line(work).lstrip(" ") for _ in range(4)]


def lha_level0(name, data):
    """An LHA archive of one stored (-lh0-) member with a level-0 header."""
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    date = ((1994 - 1980) << 9) | (1 << 5) | 12
    header = (b"-lh0-" + struct.pack("<IIHHBBB", len(data), len(data), 0, date, 0x20, 0, len(name))
              + name + struct.pack("<H", crc))
    return bytes([len(header), sum(header) & 0xFF]) + header + data + b"\x00"


def bsdtar(staging, archive, members, *options):
    subprocess.run(["bsdtar", "-C", staging, *options, "-cf", archive, *members], check=True)


class ArchiveTree:
    """The CD directory D:\\FILES\\ with its archives, and the description each gives."""

    def __init__(self, tree):
        self.tree = tree
        files = tree.path("cdrom/FILES")
        staging = tempfile.mkdtemp(prefix="loftwick-archives-")
        try:
            self.make(files, staging)
        finally:
            shutil.rmtree(staging)

    def stage(self, staging, members):
        for name, data in members.items():
            path = os.path.join(staging, name)
            with open(path, "wb") as f:
                f.write(data)
            os.utime(path, (MEMBER_TIME, MEMBER_TIME))
        return list(members)

    def make(self, files, staging):
        def archive(name, members, *options):
            for old in os.listdir(staging):
                os.unlink(os.path.join(staging, old))
            bsdtar(staging, os.path.join(files, name), self.stage(staging, members), *options)

        archive("GAME.ZIP", {"FILE_ID.DIZ": GAME_DIZ, "GAME.EXE": b"MZ" * 3000}, "--format", "zip")
        # A title string (OSC) and a device control string (DCS) are dropped with their text.
        archive("DEMO.7Z", {"DEMO.EXE": b"demo" * 500, "FILE_ID.DIZ": b"Demo of the year"
                            b"\x1b]0;TITLE 52;c;SGVsbG8=\x07\r\nBy the group\r\n"},
                "--format", "7zip")
        archive("TOOLS.TGZ", {"TOOLS.COM": b"\x90" * 700,
                              "FILE_ID.DIZ": b"Handy\x1bP1$r0m\x1b\\ tools\r\n"}, "-z")
        archive("NODIZ.ZIP", {"README.TXT": b"Read me.\r\n"}, "--format", "zip")
        archive("LONG.ZIP", {"FILE_ID.DIZ": FORTY_LINES}, "--format", "zip")
        archive("SECRET.ZIP", {"FILE_ID.DIZ": b"Hidden\r\n"}, "--format", "zip", "--options",
                "zip:encryption=zipcrypt", "--passphrase", "secret")
        archive("BROKEN.ZIP", {"FILE_ID.DIZ": b"Broken\r\n", "DATA.BIN": random.Random(1).randbytes(4000)},
                "--format", "zip")
        broken = os.path.join(files, "BROKEN.ZIP")
        with open(broken, "rb") as f:
            whole = f.read()
        with open(broken, "wb") as f:
            f.write(whole[:len(whole) // 2])
        archive("HUGE.ZIP", {"FILE_ID.DIZ": HUGE_DIZ}, "--format", "zip")
        self.tree.write("cdrom/FILES/ART.LZH", lha_level0(b"FILE_ID.ANS", ART_ANS))
        self.tree.write("cdrom/FILES/OLD.ARJ", b"\x60\xea\x29\x00" + b"a" * 60)

    def size(self, name):
        return os.path.getsize(self.tree.path("cdrom/FILES/" + name))


# What each archive's description file gives, cleaned line by line; None where it gives
# nothing.
ARCHIVE_LINES = {
    "GAME.ZIP": [b"\xba  Cool Game v1.0   \xba".decode("cp437"), " Shoot them all!"],
    "DEMO.7Z": ["Demo of the year", "By the group"],
    "ART.LZH": ["Neon Demo"],
    "TOOLS.TGZ": ["Handy tools"],
    "NODIZ.ZIP": None,
    "LONG.ZIP": ["Line %d of the long description" % i for i in range(40)],
    "SECRET.ZIP": None,
    "BROKEN.ZIP": None,
    "HUGE.ZIP": ["The huge demo, line %d of very many" % i for i in range(10)],
    "OLD.ARJ": None,
}
LISTING = [
    "GAME.ZIP 01/12/94",
    "DEMO.7Z 01/12/94",
    "ART.LZH 01/12/94",
    "TOOLS.TGZ 02/02/94 From the listing",
    "NODIZ.ZIP 01/01/94",
    "LONG.ZIP 01/01/94",
    "SECRET.ZIP 01/01/94",
    "BROKEN.ZIP 01/01/94",
    "HUGE.ZIP 01/01/94",
    "OLD.ARJ 01/01/94",
]


class ArchiveDescriptions(unittest.TestCase):
    def setUp(self):
        self.tree = Tree()
        self.archives = ArchiveTree(self.tree)
        self.tree.listing(LISTING)

    def tearDown(self):
        self.tree.cleanup()

    def expected(self, texts):
        """The .dir records and extended.dat records for (name, description) pairs, in
        order, each built over the one before as the program builds them. A description is
        a listing's text, through the description rules, or an archive's lines as written:
        the first the description, up to 9 more the long description, each cut to 50."""
        records, long_records = b"", b""
        record, long_record = None, None
        for name, text in texts:
            if isinstance(text, list):
                description, extra = text[0][:50], text[1:10] or None
            else:
                description, extra = split(text)
            index = -1
            if extra is not None:
                index = len(long_records) // 459
                long_record = extended_lines(extra, base=long_record)
                long_records += long_record
            size = self.archives.size(name)
            record = entry(padded(name), description, last=size % 128, blocks=size // 128,
                           ext_index=index, base=record, **FIELDS)
            records += record
        return records, long_records

    def check_run(self, texts, *args):
        code, out, err = self.tree.run(*args)
        self.assertEqual(code, 0, err)
        records, long_records = self.expected(texts)
        self.assertEqual(self.tree.read("c/RG/DATA/GAMES.DIR"), records)
        if long_records:
            self.assertEqual(self.tree.read("c/RG/DATA/EXTENDED.DAT"), long_records)
        return out.splitlines()

    def listing_texts(self, prefer):
        texts = []
        for line in LISTING:
            name, _, rest = line.partition(" ")
            listed = rest.partition(" ")[2]
            from_archive = ARCHIVE_LINES[name]
            if from_archive and (prefer or not listed):
                texts.append((name, from_archive))
            else:  # the listing's text after its fields, none when it has none
                texts.append((name, listed))
        return texts

    def test_diz_fills_the_descriptions_the_listing_leaves_empty(self):
        lines = self.check_run(self.listing_texts(prefer=False),
                               "--diz", "D:\\FILES\\FILES.BBS", "1", "2")
        self.assertIn("Found GAME.ZIP in D:\\FILES\\FILES.BBS", lines)
        self.assertRegex(lines[-1], r"^loftwick: 10 entries read, 10 files added, 0 missing, "
                                    r"0 already listed, 5 descriptions from archives, "
                                    r"1 archives of a format not read, [0-9.]+ s; records 0 to 9 added$")

    def test_diz_prefer_takes_the_archives_text_over_the_listings(self):
        lines = self.check_run(self.listing_texts(prefer=True),
                               "--diz=prefer", "D:\\FILES\\FILES.BBS", "1", "2")
        self.assertRegex(lines[-1], r", 6 descriptions from archives, 1 archives of a format "
                                    r"not read, [0-9.]+ s; records 0 to 9 added$")

    def test_without_the_option_the_listing_alone(self):
        texts = [(line.split(" ")[0], line.split(" ", 2)[2:] and line.split(" ", 2)[2] or "")
                 for line in LISTING]
        lines = self.check_run(texts, "D:\\FILES\\FILES.BBS", "1", "2")
        self.assertRegex(lines[-1], r"^loftwick: 10 entries read, 10 files added, 0 missing, "
                                    r"0 already listed, [0-9.]+ s; records 0 to 9 added$")

    def scan_names(self):
        return sorted(ARCHIVE_LINES)

    def test_scan_enters_the_directory_with_empty_descriptions(self):
        self.tree.write("cdrom/FILES/Long Name.zip", b"not 8.3")
        self.tree.write("cdrom/FILES/FILE_ID.DIZ", b"the directory's own")
        lines = self.check_run([(name, "") for name in self.scan_names()], "--scan", "1")
        self.assertIn("Found ART.LZH in D:\\FILES\\", lines)
        self.assertIn("A total of 10 files were Uploaded to Games...", lines)
        self.assertRegex(lines[-1], r"^loftwick: 10 entries read, 10 files added, 0 missing, "
                                    r"0 already listed, 1 names not 8.3 passed over, [0-9.]+ s; records 0 to 9 added$")
        # Again: every file is listed now, so nothing is entered; each counts as listed.
        before = self.tree.read("c/RG/DATA/GAMES.DIR")
        code, out, _ = self.tree.run("--scan", "1")
        self.assertEqual(code, 0)
        self.assertEqual(self.tree.read("c/RG/DATA/GAMES.DIR"), before)
        self.assertRegex(out.splitlines()[-1], r"^loftwick: 10 entries read, 0 files added, "
                                               r"0 missing, 10 already listed, ")

    def test_scan_with_diz(self):
        texts = [(name, ARCHIVE_LINES[name] or "") for name in self.scan_names()]
        lines = self.check_run(texts, "--scan", "--diz", "1")
        self.assertRegex(lines[-1], r", 6 descriptions from archives, 1 archives of a format "
                                    r"not read, 0 names not 8.3 passed over, [0-9.]+ s; records 0 to 9 added$")

    def test_scan_of_a_missing_directory_is_a_missing_listing(self):
        shutil.rmtree(self.tree.path("cdrom/FILES"))
        code, out, _ = self.tree.run("--scan", "1")
        self.assertEqual(code, 0)
        self.assertIn("D:\\FILES\\ DOES NOT exist!!!", out.splitlines())
        self.assertFalse(self.tree.exists("c/RG/DATA/EXTENDED.DAT"))


def host_tree(generation):
    """A tree of the host generation's files: the first's, or a later one's."""
    if generation == "A":
        return Tree()
    from test_host_generations import HostTree
    return HostTree(generation)


class EveryGeneration(unittest.TestCase):
    """On every host generation a description of one line from an archive gives the files
    the same text in the listing would give: --diz supplies only the text. The whole BBS
    side of the tree is compared byte for byte."""
    SHORT = ["ART.LZH", "TOOLS.TGZ", "NODIZ.ZIP", "OLD.ARJ"]

    def bbs_files(self, tree):
        files = {}
        for directory, _, names in os.walk(tree.path("c")):
            for name in names:
                if name.startswith(".loftwick-area-"):
                    continue  # LOFTWICK's area lock, named by the .dir file's inode
                full = os.path.join(directory, name)
                with open(full, "rb") as f:
                    files[os.path.relpath(full, tree.root)] = f.read()
        return files

    @classmethod
    def setUpClass(cls):
        # One set of archives for every run: a 7z made again differs in its times.
        cls.made = Tree()
        ArchiveTree(cls.made)

    @classmethod
    def tearDownClass(cls):
        cls.made.cleanup()

    def run_once(self, generation, listing, *options):
        tree = host_tree(generation)
        try:
            shutil.rmtree(tree.path("cdrom/FILES"))
            shutil.copytree(self.made.path("cdrom/FILES"), tree.path("cdrom/FILES"))
            tree.listing(listing)
            code, _, err = tree.run(*options, "D:\\FILES\\FILES.BBS", "1", "2")
            self.assertEqual(code, 0, err)
            return self.bbs_files(tree)
        finally:
            tree.cleanup()

    def test_same_records_as_the_text_in_the_listing(self):
        dates_only = ["%s 01/12/94" % name for name in self.SHORT]
        with_text = ["%s 01/12/94 %s" % (name, " ".join(ARCHIVE_LINES[name] or []))
                     for name in self.SHORT]
        for generation in ("A", "B", "C"):
            with self.subTest(generation=generation):
                if generation != "A" and not os.path.exists(
                        os.path.join(os.path.dirname(__file__), "test_host_generations.py")):
                    self.skipTest("this tree has no later host generations")
                from_archives = self.run_once(generation, dates_only, "--diz")
                from_listing = self.run_once(generation, [line.rstrip() for line in with_text])
                self.assertEqual(from_archives, from_listing)


class ScanInTerminal(unittest.TestCase):
    """--scan 0 in a real terminal: the area is asked for after every run, as with a fixed
    listing, and the run's screens name the area's directory."""

    def setUp(self):
        self.tree = Tree()
        self.archives = ArchiveTree(self.tree)

    def tearDown(self):
        self.tree.cleanup()

    def test_area_asked_after_every_run(self):
        with Program(["--scan", "--diz", "0"], self.tree.env, self.tree.root) as s:
            s.wait_for(">=Continue Listing :")
            s.send_text("1")
            s.send_enter()
            g = s.wait_for("CD Uploading is Complete,")
            self.assertEqual(g.row_text(12).rstrip(), "A total of 10 files were Uploaded to Games...")
            s.send_text("x")  # any key: the area again
            s.wait_for(">=Continue Listing :")
            s.send_text("1")
            s.send_enter()
            g = s.wait_for("CD Uploading is Complete,")
            self.assertEqual(g.row_text(12).rstrip(), "A total of 0 files were Uploaded to Games...")
            s.send_ctrl_c()
            self.assertEqual(s.wait_exit(), 255)
        self.assertEqual(len(self.tree.read("c/RG/DATA/GAMES.DIR")), 10 * 146)


if __name__ == "__main__":
    unittest.main()
