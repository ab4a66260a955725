"""Programs and files of no archive under --diz, on the real binary: a self-extracting LHA
and 7z (each appended to a DOS program) give their descriptions; a large DOS program, one
with data of its own appended, a picture and a text give none, and strace shows how little
of each is read."""
import os
import random
import re
import shutil
import struct
import tempfile
import unittest

from bbstree import Tree
from test_archive_descriptions import bsdtar, lha_level0
from traced_run import strace_works, traced_run

DIZ = b"A tool of the disc, version 2\r\n  with its second line\r\n"


def dos_program(image, appended=b""):
    """A DOS program whose header gives an image of `image` bytes, then `appended`."""
    body = bytearray(random.Random(image).randbytes(image))
    body[0:6] = b"MZ" + struct.pack("<HH", image % 512, (image + 511) // 512)
    body[0x18:0x1A] = struct.pack("<H", 0x1C)
    body[0x3C:0x40] = bytes(4)
    return bytes(body) + appended


def seven_zip(members):
    staging = tempfile.mkdtemp(prefix="loftwick-7z-")
    try:
        for name, data in members.items():
            with open(os.path.join(staging, name), "wb") as f:
                f.write(data)
        out = os.path.join(staging, "OUT.7Z")
        bsdtar(staging, out, list(members), "--format", "7zip")
        with open(out, "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(staging)


# Each file, whether its description comes from it, and the most of it read.
FILES = {
    "SFXLHA.EXE": (dos_program(1536, lha_level0(b"FILE_ID.DIZ", DIZ)), True, None),
    "SETUP.EXE": (dos_program(2048, seven_zip({"FILE_ID.DIZ": DIZ, "TOOL.EXE": b"\x90" * 900})),
                  True, None),
    "BIG.EXE": (dos_program(2 << 20), False, 512),
    "OVERLAY.EXE": (dos_program(100 << 10, random.Random(5).randbytes(400 << 10)), False,
                    512 + 2 * 16384),
    "PIC.GIF": (b"GIF89a" + random.Random(6).randbytes(300 << 10), False, 512 + 16384),
    "README.TXT": (b"A text file of the disc.\r\n" * 4000, False, 512 + 16384),
}


@unittest.skipUnless(strace_works(), "strace is missing or cannot trace here")
class ProgramsUnderDiz(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        t = cls.tree = Tree()
        for name, (data, _, _) in FILES.items():
            t.write("cdrom/FILES/" + name, data)
        t.listing(["%s 01/01/95" % name for name in FILES])
        proc, cls.calls = traced_run(t, "read,pread64", ["--diz", "D:\\FILES\\FILES.BBS", "1", "2"],
                                     ["-y"])
        assert proc.returncode == 0, proc.stderr
        cls.dir = t.read("c/RG/DATA/GAMES.DIR")

    @classmethod
    def tearDownClass(cls):
        cls.tree.cleanup()

    def bytes_read(self, name):
        pattern = re.compile(r"\b(?:read|pread64)\(\d+<[^>]*/%s>.*= (\d+)$" % re.escape(name))
        return sum(int(m.group(1)) for m in map(pattern.search, self.calls) if m)

    def description(self, name):
        """The description of the record naming `name`: its length byte, then its text."""
        stem, ext = name.split(".")
        at = self.dir.find(b"\x0c" + stem.ljust(8).encode() + b"." + ext.encode())
        self.assertGreaterEqual(at, 0, name)
        length = self.dir[at + 13]
        return self.dir[at + 14:at + 14 + length]

    def test_the_self_extracting_archives_give_their_descriptions(self):
        for name, (_, described, _) in FILES.items():
            with self.subTest(name):
                self.assertEqual(self.description(name),
                                 b"A tool of the disc, version 2" if described else b"")

    def test_what_is_no_archive_is_read_no_further_than_telling_so_needs(self):
        for name, (data, _, most) in FILES.items():
            if most is None:
                continue
            with self.subTest(name):
                read = self.bytes_read(name)
                self.assertGreater(read, 0)
                self.assertLessEqual(read, most)


if __name__ == "__main__":
    unittest.main()
