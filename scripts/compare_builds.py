#!/usr/bin/env python3
"""Runs two builds of loftwick on identical fresh copies of many BBS trees, and tells every
difference in what they write, show and exit with.

    scripts/compare_builds.py OLD_BINARY NEW_BINARY [--only PATTERN]... [--list]
                              [--work DIR] [--keep] [--control]

Each scenario builds its tree once (the sample boards of generations A, B and C, the
benchmark's generated trees, a tree of archives, a whole disc, small trees of hard cases),
then, for each binary in turn, copies it fresh to the same place, runs its steps there (the
clock fixed by faketime; a step may run in a tmux terminal with keys sent, or with another
writer at work beside it) and takes what came of it: every file of the tree byte for byte
(a report's elapsed_ms masked, the area lock's name without its inode), each step's
standard output and standard error (times masked), its exit code and, in a terminal, the
screens. The two are compared item by item; the report lists each difference, with the
first differing record of a record file.

--only runs the scenarios whose name holds PATTERN; --control runs the old binary twice
more and marks what differs between those as unstable (timing), not as a difference;
--keep leaves the trees of both runs under WORK/kept (and what each step wrote, in
WORK/kept/SCENARIO/RUN.txt); --ramfs runs them on a ramfs mount (root only), whose coarse
change times take the duplicate check's other paths. The exit code is 1 when anything
differs. The script is no part of the test suite.
"""
import argparse
import difflib
import json
import os
import re
import resource
import shutil
import signal
import struct
import subprocess
import tempfile
import sys
import threading
import time
import warnings
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(REPO, "pylib"))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
sys.path.insert(0, os.path.join(REPO, "tests", "reliability"))

from bbs_records import (area, b_area, b_config, b_entry, b_extended, b_user,  # noqa: E402
                         bbs_config, c_area, c_config, c_entry, c_user, entry, ext_text,
                         extended, padded, user)
from bbstree import faketime_env  # noqa: E402
from tmux_screen import TmuxScreen  # noqa: E402

warnings.filterwarnings("ignore", "Duplicate name")  # an archive of two FILE_ID.DIZ

FAKE_NOW = "@1995-04-10 09:05:00"
LATER = "@2026-05-01 12:00:00"
LOCK_NAME = re.compile(r"\.loftwick-area-[0-9a-f]+\.lock")
TIME_TEXT = re.compile(r"\b\d+(\.\d+)? s\b")
TEMPORARY_NAME = re.compile(r"\.tmp-\d+-\d+")


# ----------------------------------------------------------------------------------------
# Trees


def write(root, relative, data):
    full = os.path.join(root, relative)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("cp437"))


def listing_bytes(lines):
    return ("\r\n".join(lines) + "\r\n").encode("cp437")


def file_bytes(name, size):
    seed = name.encode()
    return (seed * (size // max(1, len(seed)) + 1))[:size]


def base_tree(root, generation="A", areas=None, dir_bytes=b"", store=None, strip=0,
              use_points=0, kb=0, users=("SYSOP", "Upload Bot")):
    """A board on C:\\RG\\ and a CD on D:\\ (cdrom/), the area GAMES on D:\\FILES\\, the way
    pylib/bbstree.py lays its trees out, in any generation."""
    makers = {"A": (bbs_config, user, area), "B": (b_config, b_user, b_area),
              "C": (c_config, c_user, c_area)}
    config, make_user, make_area = makers[generation]
    if generation == "A":
        write(root, "c/RG/RENEGADE.DAT", config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\", strip,
                                                use_points, kb))
    else:
        write(root, "c/RG/RENEGADE.DAT", config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\", strip=strip,
                                                use_points=use_points, kb_per_point=kb))
    write(root, "c/RG/DATA/USERS.DAT", b"".join(make_user(u) for u in users))
    areas = areas or [("Games", "GAMES", "D:\\FILES\\")]
    write(root, "c/RG/DATA/FBASES.DAT", b"".join(make_area(*a) for a in areas))
    write(root, "c/RG/DATA/GAMES.DIR", dir_bytes)
    if store is not None:
        write(root, "c/RG/DATA/GAMES.EXT" if generation == "C" else "c/RG/DATA/EXTENDED.DAT",
              store)
    write(root, "c/RG/LOGS/SYSOP.LOG", b" \r\nSysop logged on\r\n")
    write(root, "loftwick.cfg", b"C:\\RG\\\r\n1\r\n1\r\n")
    os.makedirs(os.path.join(root, "cdrom", "FILES"), exist_ok=True)


def cd_files(root, names_sizes, directory="cdrom/FILES"):
    for name, size in names_sizes:
        write(root, f"{directory}/{name}", file_bytes(name, size))


def run_script(*words):
    subprocess.run([sys.executable, *words], check=True, stdout=subprocess.DEVNULL)


def sample_tree(generation):
    def build(root):
        run_script(os.path.join(REPO, "sample", "make_sample_bbs.py"), "--generation",
                   generation, root)
        os.unlink(os.path.join(root, "drives.env"))  # names the template's place
    return build


def bench_tree(lines, records, **shares):
    def build(root):
        words = ["--lines", str(lines), "--records", str(records), "--out", root]
        for key, value in shares.items():
            words += [f"--{key}", str(value)]
        run_script(os.path.join(REPO, "bench", "gen_tree.py"), *words)
        os.unlink(os.path.join(root, "manifest.json"))
    return build


def archive_tree(count):
    def build(root):
        run_script(os.path.join(REPO, "bench", "gen_archive_tree.py"), "--archives", str(count),
                   "--large", "1", "--out", root)
        os.unlink(os.path.join(root, "manifest.json"))
        odd_archives(os.path.join(root, "cdrom", "FILES"))
    return build


def generation_archive_tree(generation):
    def build(root):
        base_tree(root, generation, store=b"" if generation != "C" else None)
        write(root, "cdrom/FILES/FILES.BBS", b"")
        odd_archives(os.path.join(root, "cdrom", "FILES"))
    return build


def whole_disc(root):
    import disc_tree
    tree = disc_tree.build()
    try:
        shutil.rmtree(root, ignore_errors=True)
        shutil.copytree(tree.root, root, symlinks=True)
    finally:
        tree.cleanup()


# Archives beside the benchmark's: other formats and methods, the description's cleaning,
# and damaged or unusual ZIPs, each named in the listing without a description.

DIZ = ("A tool of the collection, version 2.1\r\n  with its second line\r\n"
       "and a third that runs on past the fifty characters a line of the store keeps\r\n")


def zip_of(members, comment=b"", compression=zipfile.ZIP_DEFLATED, stream=False,
           zip64=False):
    import io

    class Unseekable(io.RawIOBase):
        def __init__(self):
            self.data = bytearray()

        def writable(self):
            return True

        def write(self, b):
            self.data += b
            return len(b)

    sink = Unseekable() if stream else io.BytesIO()
    with zipfile.ZipFile(sink, "w", compression) as z:
        for name, data in members:
            info = zipfile.ZipInfo(name, (1995, 1, 1, 0, 0, 0))
            info.compress_type = compression
            with z.open(info, "w", force_zip64=zip64) as member:
                member.write(data if isinstance(data, bytes) else data.encode("cp437"))
        z.comment = comment
    return bytes(sink.data) if stream else sink.getvalue()


def renamed_in_central(data, old, new):
    """The ZIP with `old` renamed to `new` (same length) in its central directory only."""
    at = data.rindex(b"PK\x01\x02")
    while data[at + 46:at + 46 + len(old)] != old:
        at = data.rindex(b"PK\x01\x02", 0, at)
    return data[:at + 46] + new + data[at + 46 + len(new):]


def renamed_in_local(data, old, new):
    at = data.index(b"PK\x03\x04" + b"")
    while data[at + 30:at + 30 + len(old)] != old:
        at = data.index(b"PK\x03\x04", at + 4)
    return data[:at + 30] + new + data[at + 30 + len(new):]


def flipped(data, offset):
    return data[:offset] + bytes([data[offset] ^ 0xFF]) + data[offset + 1:]


def encrypted(data):
    """The ZIP with every entry's encryption flag set, local and central."""
    out = bytearray(data)
    for sig, flag_at in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
        at = out.find(sig)
        while at >= 0:
            out[at + flag_at] |= 1
            at = out.find(sig, at + 4)
    return bytes(out)


def end_record_counts(data, count):
    """The ZIP with its end record's two entry counts set to `count`."""
    at = data.rindex(b"PK\x05\x06")
    return data[:at + 8] + struct.pack("<HH", count, count) + data[at + 12:]


def method_of(data, method):
    """The ZIP with every entry's method set to `method`, local and central."""
    out = bytearray(data)
    for sig, method_at in ((b"PK\x03\x04", 8), (b"PK\x01\x02", 10)):
        at = out.find(sig)
        while at >= 0:
            out[at + method_at:at + method_at + 2] = struct.pack("<H", method)
            at = out.find(sig, at + 4)
    return bytes(out)


def no_local_header(data):
    """The ZIP with the description's local header signature broken."""
    at = data.index(b"PK\x03\x04", 4)
    return data[:at] + b"XX" + data[at + 2:]


def tar_of(members, mode):
    import io
    import tarfile
    sink = io.BytesIO()
    with tarfile.open(fileobj=sink, mode=mode) as t:
        for name, data in members:
            data = data if isinstance(data, bytes) else data.encode("cp437")
            info = tarfile.TarInfo(name)
            info.size, info.mtime = len(data), 788918400
            t.addfile(info, io.BytesIO(data))
    return sink.getvalue()


def piped(data, *command):
    return subprocess.run(command, input=data, capture_output=True, check=True).stdout


def dos_program(image, appended=b""):
    """A DOS program whose header gives an image of `image` bytes, then `appended`."""
    import random
    body = bytearray(random.Random(image).randbytes(image))
    body[0:2] = b"MZ"
    body[2:6] = struct.pack("<HH", image % 512, (image + 511) // 512)
    body[0x18:0x1A] = struct.pack("<H", 0x1C)
    body[0x3C:0x40] = bytes(4)
    return bytes(body) + appended


def seven_zip_of(members):
    with tempfile.TemporaryDirectory() as staging:
        for name, data in members:
            with open(os.path.join(staging, name), "wb") as f:
                f.write(data if isinstance(data, bytes) else data.encode("cp437"))
        out = os.path.join(staging, "out.7z")
        subprocess.run(["bsdtar", "-C", staging, "--format", "7zip", "-cf", out]
                       + [name for name, _ in members], check=True)
        with open(out, "rb") as f:
            return f.read()


def lha_of(name, data):
    """An LHA archive of one stored member with a level-0 header."""
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    header = (b"-lh0-" + struct.pack("<IIHHBBB", len(data), len(data), 0, 0x1C2C, 0x20, 0,
                                     len(name)) + name + struct.pack("<H", crc))
    return bytes([len(header), sum(header) & 0xFF]) + header + data + b"\x00"


def rar_of(name, data):
    """A RAR (version 4) archive of one stored member, block by block: CRC, type, flags,
    size, fields."""
    import zlib

    def block(kind, flags, fields):
        rest = struct.pack("<BHH", kind, flags, 7 + len(fields)) + fields
        return struct.pack("<H", zlib.crc32(rest) & 0xFFFF) + rest

    member = struct.pack("<IIBIIBBHI", len(data), len(data), 0, zlib.crc32(data), 0x1C2C0000,
                         20, 0x30, len(name), 0x20) + name
    return (b"Rar!\x1a\x07\x00" + block(0x73, 0, bytes(6)) + block(0x74, 0x8000, member) + data
            + block(0x7B, 0x4000, b""))


def program_set():
    """Programs, self-extracting archives and files of no archive, as a disc holds them."""
    diz = DIZ.encode("cp437") if isinstance(DIZ, str) else DIZ
    seven = seven_zip_of([("GAME.EXE", bytes(range(256)) * 20), ("FILE_ID.DIZ", diz)])
    return [
        ("BIG.EXE", dos_program(2 << 20)),
        ("OVERLAY.EXE", dos_program(100 << 10, bytes(range(256)) * 1600)),
        ("SFXLHA.EXE", dos_program(1536, lha_of(b"FILE_ID.DIZ", diz))),
        ("SFX7Z.EXE", dos_program(160 << 10, seven)),
        ("SFXRAR.EXE", dos_program(70 << 10, rar_of(b"FILE_ID.DIZ", diz))),
        ("PIC.GIF", b"GIF89a" + bytes(range(256)) * 1200),
        ("README.TXT", b"A text file of the disc.\r\n" * 4000),
        ("MZTOOL.TAR", tar_of([("MZTOOL.EXE", "MZ tool\r\n"), ("FILE_ID.DIZ", DIZ)], "w")),
    ]


def odd_archive_set():
    program = ("PROGRAM.EXE", bytes(range(256)) * 40)
    diz = ("FILE_ID.DIZ", DIZ)
    plain = zip_of([program, diz])
    cleaned = ("\r\n\r\n+----------+\r\n  \x1b[1;33mShiny\x1b[0m tool   \r\n|x|\x07bell\r\n"
               "+----------+\r\n\r\n\x1a" + "after the end") + "SAUCE00" + " " * 121
    many_lines = "\r\n".join(f"line {n:02d} of a long file description" for n in range(1, 13))
    tar_members = [("README.TXT", "read me\r\n"), ("FILE_ID.DIZ", DIZ)]
    big = zip_of([("FILE%05d.DAT" % n, b"") for n in range(10001)] + [diz],
                 compression=zipfile.ZIP_STORED)
    return [
        ("STORED.ZIP", zip_of([program, diz], compression=zipfile.ZIP_STORED)),
        ("BZIP2.ZIP", zip_of([program, diz], compression=zipfile.ZIP_BZIP2)),
        ("LZMA.ZIP", zip_of([program, diz], compression=zipfile.ZIP_LZMA)),
        ("STREAM.ZIP", zip_of([program, diz], stream=True)),
        ("ZIP64.ZIP", zip_of([program, diz], zip64=True)),
        ("LOWER.ZIP", zip_of([program, ("file_id.diz", DIZ)])),
        ("MIXED.ZIP", zip_of([program, ("File_Id.Diz", DIZ)])),
        ("SDI.ZIP", zip_of([program, ("DESC.SDI", "the SDI's own text\r\n")])),
        ("ANS.ZIP", zip_of([program, ("FILE_ID.ANS", "\x1b[31mthe ANS text\x1b[0m\r\n")])),
        ("BOTH.ZIP", zip_of([("DESC.SDI", "the SDI text\r\n"), diz])),
        ("TWICE.ZIP", zip_of([("FILE_ID.DIZ", "the first of two\r\n"), program,
                              ("FILE_ID.DIZ", "the second of two\r\n")])),
        ("SUBDIR.ZIP", zip_of([program, ("DOCS/FILE_ID.DIZ", DIZ)])),
        ("CLEANED.ZIP", zip_of([program, ("FILE_ID.DIZ", cleaned)])),
        ("LINES12.ZIP", zip_of([("FILE_ID.DIZ", many_lines)])),
        ("LFONLY.ZIP", zip_of([("FILE_ID.DIZ", "one\nand two\nand three\n")])),
        ("CRONLY.ZIP", zip_of([("FILE_ID.DIZ", "one\rand two\rand three\r")])),
        ("EMPTYDIZ.ZIP", zip_of([program, ("FILE_ID.DIZ", b"")])),
        ("BLANKDIZ.ZIP", zip_of([program, ("FILE_ID.DIZ", "   \r\n\r\n")])),
        ("HUGEDIZ.ZIP", zip_of([("FILE_ID.DIZ", ("x" * 70 + "\r\n") * 2000)])),
        ("BOMB.ZIP", zip_of([("FILE_ID.DIZ", b"first line\r\n" + b"\0" * (40 << 20))])),
        ("COMMENT.ZIP", zip_of([program, diz], comment=b"a comment of the archive")),
        ("LONGCMT.ZIP", zip_of([program, diz], comment=b"c" * 65000)),
        ("SFX.ZIP", b"MZ" + b"\x90" * 6000 + plain),
        ("SFXCMT.ZIP", b"MZ" + b"\x90" * 6000 + zip_of([program, diz], comment=b"k" * 20000)),
        ("CENTRAL.ZIP", renamed_in_central(plain, b"FILE_ID.DIZ", b"FILE_ID.TXT")),
        ("LOCAL.ZIP", renamed_in_local(plain, b"FILE_ID.DIZ", b"FILE_ID.TXT")),
        ("TRUNC.ZIP", plain[:len(plain) * 7 // 10]),
        ("NOEND.ZIP", plain[:-10]),
        ("BADPROG.ZIP", flipped(plain, 30 + len("PROGRAM.EXE") + 20)),
        ("BADDIZ.ZIP", flipped(plain, plain.index(b"FILE_ID.DIZ") + 11 + 5)),
        ("CRYPT.ZIP", encrypted(plain)),
        ("MANY.ZIP", big),
        ("ISTAR.ZIP", tar_of(tar_members, "w:gz")),
        ("ISZIP.TXT", plain),
        ("FAKEEND.TXT", b"just text\r\n" * 100 + b"PK\x05\x06" + bytes(18)),
        ("PLAIN.TAR", tar_of(tar_members, "w")),
        ("BZ.TBZ", tar_of(tar_members, "w:bz2")),
        ("XZ.TXZ", tar_of(tar_members, "w:xz")),
        ("ZST.TZS", piped(tar_of(tar_members, "w"), "zstd", "-q", "-c")),
        ("LZ4.TL4", piped(tar_of(tar_members, "w"), "lz4", "-q", "-c")),
        ("SUBTAR.TGZ", tar_of([("DOCS/FILE_ID.DIZ", DIZ)], "w:gz")),
        ("NOTARC.ARJ", b"\x60\xea" + b"arj-like bytes" * 30),
        ("EMPTY.ZIP", b""),
        ("BADCOUNT.ZIP", end_record_counts(zip_of([program, diz]), 1)),
        ("OVERCNT.ZIP", end_record_counts(zip_of([program, diz]), 5)),
        ("METHOD99.ZIP", method_of(zip_of([diz], compression=zipfile.ZIP_STORED), 99)),
        ("NOLOCAL.ZIP", no_local_header(zip_of([program, diz]))),
        ("LINES120.ZIP", zip_of([("FILE_ID.DIZ", "\r\n".join(
            f"line {n:03d} " + "w" * (n % 60) for n in range(1, 121)))])),
        ("NULS.ZIP", zip_of([("FILE_ID.DIZ", b"with\0nul\0bytes\r\nand \xb0\xb1\xdb high\r\n")])),
        ("EXACT50.ZIP", zip_of([("FILE_ID.DIZ", ("e" * 50 + "\r\n") + ("f" * 51 + "\r\n") * 3)])),
        ("SAUCEONL.ZIP", zip_of([("FILE_ID.DIZ", "SAUCE00" + " " * 121)])),
    ] + program_set()


def odd_archives(directory):
    lines = []
    for name, data in odd_archive_set():
        with open(os.path.join(directory, name), "wb") as f:
            f.write(data)
        lines.append(f"{name} 01/01/95")
    # A few with a text of the listing's own (which --diz=prefer replaces where the archive
    # has one), and one name listed twice.
    own_text = ("STORED.ZIP", "SDI.ZIP", "BOTH.ZIP", "TRUNC.ZIP", "NOTARC.ARJ")
    lines = [f"{line} the listing's own text" if line.split()[0] in own_text else line
             for line in lines]
    lines.append("STORED.ZIP 01/01/95 listed a second time")
    with open(os.path.join(directory, "FILES.BBS"), "ab") as f:
        f.write(listing_bytes(lines))


# The small trees of hard cases, in each generation.

HARD_FILES = [("GAME.ZIP", 5000), ("TOOL.ZIP", 300), ("TETRIX.ZIP", 48213), ("CHESS.ARJ", 1311),
              ("ROGUE.ZIP", 77777), ("LOWER.ZIP", 64), ("README", 1000), ("EMPTY.TXT", 0),
              ("BIG.IMG", 9 << 20), ("EXACT.ZIP", 128), ("ODD.ZIP", 129), ("CTRL.ZIP", 10),
              ("HIGH.ZIP", 11), ("LONGLINE.ZIP", 12), ("LONGNAME123.ZIP", 13), ("AFTERZ.ZIP", 5)]

LONG_TEXT = ("a description that goes on and on, well past the forty-seven characters of the "
             "record's own line and past the two hundred and thirty-five characters that the "
             "main line and the four extended lines hold together, so that the rest of it is "
             "dropped at a word or in the middle of one, as the host's own upload drops it")


def hard_listing():
    return (b"  an indented line before the first entry\r\n"
            b"*** GAMES CD ***\r\n; a comment\r\n-------------\r\n\r\n"
            + listing_bytes([
                "GAME.ZIP 01/12/94 A game", "   | with sound",
                "game.zip 01/12/94 the same name in lower case",
                "GAME.ZIP 01/12/94 the same name again",
                "TOOL.ZIP    01/12/94   A   tool   with   blanks",
                "TETRIX.ZIP 01/12/94 listed already, padded", "tetrix.zip 01/12/94 and lower",
                "CHESS.ARJ 02/01/94 listed already in the compact form",
                "Rogue.Zip 04/04/94 " + LONG_TEXT,
                "   | continued on a bar line", "   and on an indented one",
                "lower.zip 01/01/95 named in lower case",
                "MISSING.ZIP 01/01/94 not on the disc", "NOPE.ZIP 01/01/94 nor this",
                "README 03/04/94 no extension", "EMPTY.TXT 03/04/94 an empty file",
                "BIG.IMG 03/04/94 nine megabytes", "EXACT.ZIP 03/04/94 128 bytes",
                "ODD.ZIP 03/04/94 129 bytes", "ODD.ZIP",
                "CTRL.ZIP 03/04/94 control \x07 bytes \x1b[2J and \ttab",
                "HIGH.ZIP 03/04/94 code page 437: \u00e9\u00e8\u2591\u2592\u2588 \u00bd",
                "LONGLINE.ZIP 03/04/94 " + "x" * 300,
                "LONGNAME123.ZIP 03/04/94 not an 8.3 name",
                "CON 03/04/94 a device", "..\\..\\ETC.ZIP 03/04/94 climbs up",
                "D:\\FILES\\GAME.ZIP 03/04/94 a path", "TOOL.ZIP",
            ])
            + b"LF.ZIP 01/01/95 a lone LF\nends here\r\n"
            + b"AFTERZ.ZIP 01/01/95 before the end\x1aafter the end\r\nGAME.ZIP gone\r\n")


def hard_tree(generation, partial_tail=False, strip=0, points=(0, 0)):
    def existing(name, text, size):
        if generation == "A":
            return entry(name, text, blocks=size // 128, last=size % 128, uploader=1,
                         uploader_name="Jane", date="03/14/95", day=3724, ext_index=0)
        if generation == "B":
            return b_entry(name, text, size=size, owner=1, owner_name="JANE", pointer=0)
        return c_entry(name, text, size=size, owner=1, owner_name="JANE", text_pointer=1,
                       text_size=10)

    def build(root):
        records = existing(padded("TETRIX.ZIP"), "Falling blocks", 48213) + existing(
            "CHESS.ARJ", "Chess", 1311) + existing(padded("OTHER.ZIP"), "not on the CD", 9)
        if partial_tail:
            records += b"\x0cPARTIAL .ZIP" + b"\xee" * 40
        store = {"A": extended(["an old text"]) + extended(["another"]),
                 "B": b_extended(["an old text"]), "C": ext_text(["an old text"])}[generation]
        base_tree(root, generation, dir_bytes=records, store=store, strip=strip,
                  use_points=points[0], kb=points[1])
        cd_files(root, [f for f in HARD_FILES if f[0] != "BIG.IMG"] + [("LF.ZIP", 7)])
        with open(os.path.join(root, "cdrom/FILES/BIG.IMG"), "wb") as f:
            f.truncate(9 << 20)
        write(root, "cdrom/FILES/FILES.BBS", hard_listing())
        os.symlink("GAME.ZIP", os.path.join(root, "cdrom/FILES/LINKED.ZIP"))
        os.symlink("/etc/hostname", os.path.join(root, "cdrom/FILES/OUTSIDE.ZIP"))
        with open(os.path.join(root, "cdrom/FILES/FILES.BBS"), "ab") as f:
            f.write(b"LINKED.ZIP 01/01/95 a link inside\r\nOUTSIDE.ZIP 01/01/95 a link out\r\n")
    return build


def two_cycles_tree(generation):
    """Two areas on one directory, two listings: one program run enters both, the work
    record carried from the one to the other."""
    def build(root):
        record = {"A": entry, "B": b_entry, "C": c_entry}[generation]
        base_tree(root, generation, areas=[("Games", "GAMES", "D:\\FILES\\"),
                                           ("^3More", "MORE", "D:\\FILES\\")],
                  dir_bytes=record(padded("OLD.ZIP"), "there before", downloads=7),
                  store=b"" if generation != "C" else None)
        write(root, "c/RG/DATA/MORE.DIR", b"")
        cd_files(root, [("GAME.ZIP", 5000), ("TOOL.ZIP", 300), ("OLD.ZIP", 9)])
        write(root, "cdrom/FILES/FILES.BBS", listing_bytes(
            ["GAME.ZIP 01/12/94 A game " + LONG_TEXT, "NOPE.ZIP 01/12/94 Not there",
             "OLD.ZIP 01/01/94 listed"]))
        write(root, "cdrom/FILES/MORE.BBS", listing_bytes(
            ["TOOL.ZIP 01/12/94 A tool", "GAME.ZIP 01/12/94 Again"]))
    return build


def file_kinds(root):
    """Listed names that are no ordinary file of the area: directories, a FIFO, links of
    every kind, names with a dot or a blank at the end, wild cards, paths."""
    base_tree(root)
    area_dir = os.path.join(root, "cdrom/FILES")
    cd_files(root, [("GAME.ZIP", 100), ("TOOL.ZIP", 200), ("REAL.ZIP", 7), ("big.zip", 3),
                    ("BIG.ZIP", 4), ("SPACE .ZIP", 1), ("TRAIL.ZIP.", 1)])
    cd_files(root, [("X.ZIP", 10)], "cdrom/OTHER")
    os.mkdir(os.path.join(area_dir, "SUBDIR.ZIP"))
    os.mkfifo(os.path.join(area_dir, "FIFO.ZIP"))
    links = [("LINKDIR.ZIP", "SUBDIR.ZIP"), ("DANGLE.ZIP", "NOWHERE.ZIP"),
             ("LOOP2.ZIP", "LOOP1.ZIP"), ("LOOP1.ZIP", "LOOP2.ZIP"),
             ("VIAUP.ZIP", "../FILES/REAL.ZIP"), ("ABS.ZIP", "/etc/hostname"),
             ("SIDEWAYS.ZIP", "../OTHER/X.ZIP"), ("L3.ZIP", "LINKLINK.ZIP"),
             ("LINKLINK.ZIP", "VIAUP.ZIP")]
    for name, target in links:
        os.symlink(target, os.path.join(area_dir, name))
    names = [name for name, _ in links] + [
        "GAME.ZIP", "SUBDIR.ZIP", "FIFO.ZIP", "BIG.ZIP", "big.zip", "SPACE.ZIP", "TRAIL.ZIP",
        "TOOL.ZIP", "REAL.ZIP", "NOWHERE.ZIP", "SUBDIR.ZIP\\GAME.ZIP", ".\\GAME.ZIP",
        "GAME.ZIP.", "GAME", "*.ZIP", "GAME?.ZIP", "TOOL.ZIP"]
    write(root, "cdrom/FILES/FILES.BBS", listing_bytes([f"{n} 01/01/95 {n}" for n in names]))


def odd_names(root):
    """Names on the disc and in the listing in code page 437, Latin-1 and UTF-8 bytes, in
    every case, with DOS's punctuation, devices and names past 8.3."""
    base_tree(root)
    area_dir = os.path.join(root, "cdrom/FILES").encode()
    on_disc = [b"\x82T\xc9.ZIP", b"\x90T\x90.ZIP", b"caf\xe9.zip", b"CAF\xc9.ZIP",
               b"\xc3\xa9t\xc3\xa9.zip", b"na\xefve.txt", b"A B.ZIP", b"a-b_c~1.zip",
               b"!#$%&'().ZIP", b"{}^@`.ZIP", b"X+Y.ZIP", b"X,Y.ZIP", b"X=Y.ZIP", b"X[1].ZIP",
               b"LPT1.ZIP", b"COM1", b"NUL.TXT", b"CLOCK$", b"ab.cd.ef", b".HIDDEN",
               b"12345678.123", b"123456789.ZIP", b"ABCDEFGH.ABCD", b"UPPER.ZIP", b"upper.zip",
               b"Upper.Zip", b"\x7f.ZIP", b"TAB\t.ZIP"]
    for n, name in enumerate(on_disc):
        with open(os.path.join(area_dir, name), "wb") as f:
            f.write(bytes([65 + n]) * (n + 1))
    listed = [b"\x82T\x90.ZIP", b"CAF\x90.ZIP", b"caf\x82.zip", b"\xc3\xa9t\xc3\xa9.zip",
              b"NA\x8bVE.TXT", b"A-B_C~1.ZIP", b"!#$%&'().ZIP", b"{}^@`.ZIP", b"X+Y.ZIP",
              b"X[1].ZIP", b"LPT1.ZIP", b"COM1", b"CLOCK$", b"12345678.123", b"123456789.ZIP",
              b"UPPER.ZIP", b"\x7f.ZIP", b"ab.cd.ef"]
    write(root, "cdrom/FILES/FILES.BBS",
          b"".join(name + b" 01/01/95 listed as " + name + b"\r\n" for name in listed))


def fields_tree(root):
    """Listings whose field count LOFTWICK is to find: three fields, and an ambiguous one."""
    base_tree(root, areas=[("Games", "GAMES", "D:\\FILES\\"), ("More", "MORE", "D:\\MORE\\")])
    names = [(f"F{n:03d}.ZIP", 1000 + n) for n in range(30)]
    cd_files(root, names)
    write(root, "cdrom/FILES/FILES.BBS", listing_bytes(
        [f"{name} {size} 01-0{n % 9 + 1}-95 file number {n}" for n, (name, size)
         in enumerate(names)]))
    cd_files(root, [("G.ZIP", 10), ("H.ZIP", 10)], "cdrom/MORE")
    write(root, "cdrom/MORE/FILES.BBS", listing_bytes(["G.ZIP 2 player game",
                                                        "H.ZIP 4 player game"]))


# Another writer beside the run: the run is slowed by the pause after each missing file, and
# the writer acts once the .dir file holds a given number of records, inside such a pause,
# so that what comes of it is the same from run to run.

BESIDE_FILES = 10
GAMES_DIR = "c/RG/DATA/GAMES.DIR"
# Of each generation the beside runs are made in: the .DIR record's size, a record of it,
# the long-description store, and a text as it stores one.
BOARDS = {
    "A": (146, lambda name, text: entry(padded(name), text), "c/RG/DATA/EXTENDED.DAT",
          lambda text: extended([text])),
    "C": (124, lambda name, text: c_entry(padded(name), text, size=300),
          "c/RG/DATA/GAMES.EXT", lambda text: ext_text([text])),
}


def beside_tree(generation):
    def build(root):
        lines = []
        for i in range(BESIDE_FILES):
            name = f"R{i:05d}.ZIP"
            lines.append(f"{name} 01/01/94 The first line of the description of this file, "
                         f"and then the long text of {name} itself")
            lines.append(f"M{i:05d}.ZIP 01/01/94 not on the disc")
        record = BOARDS[generation][1]
        base_tree(root, generation, dir_bytes=record("OLD.ZIP", "there before"), store=b"")
        cd_files(root, [(f"R{i:05d}.ZIP", 300) for i in range(BESIDE_FILES)])
        write(root, "cdrom/FILES/FILES.BBS", listing_bytes(lines))
        then = time.time() - 3600
        for directory, names, files in os.walk(root):
            for name in files + [""]:
                os.utime(os.path.join(directory, name), (then, then))
    return build


def count_records(path, size):
    try:
        return os.path.getsize(path) // size
    except FileNotFoundError:
        return 0


def when_records(count, generation="A"):
    """Waits until the .dir file holds `count` records (or the run has ended)."""
    size = BOARDS[generation][0]

    def wait(root, proc):
        while count_records(os.path.join(root, GAMES_DIR), size) < count and \
                proc.poll() is None:
            time.sleep(0.001)
        return proc.poll() is None
    return wait


def append_listing(generation):
    """Another program appends a record of R00007.ZIP at the end, once three are in."""
    def act(root, proc):
        if when_records(4, generation)(root, proc):
            with open(os.path.join(root, GAMES_DIR), "ab") as f:
                f.write(BOARDS[generation][1]("R00007.ZIP", "listed by the BBS"))
    return act


def cover(generation, after, what=("dir",)):
    """The DOS way: the sizes taken with `after` records in; once the run has appended one
    more, a text written over the run's last text and (or) a record over its record."""
    size, record, store, text = BOARDS[generation]

    def act(root, proc):
        if not when_records(after, generation)(root, proc):
            return
        dir_at = count_records(os.path.join(root, GAMES_DIR), size) * size
        store_at = os.path.getsize(os.path.join(root, store))
        if not when_records(after + 1, generation)(root, proc):
            return
        if "store" in what:
            with open(os.path.join(root, store), "r+b") as f:
                f.seek(store_at)
                f.write(text("the BBS's own text"))
        if "dir" in what:
            with open(os.path.join(root, GAMES_DIR), "r+b") as f:
                f.seek(dir_at)
                f.write(record("BBSFILE.ZIP", "the BBS's own upload"))
    return act


def covers(*actions):
    def act(root, proc):
        for action in actions:
            action(root, proc)
    return act


def rewrite_in_place(root, proc):
    """A record there before is changed in place to list R00008.ZIP."""
    if when_records(3)(root, proc):
        with open(os.path.join(root, GAMES_DIR), "r+b") as f:
            f.write(entry(padded("R00008.ZIP"), "renamed by the sysop"))


def replace_by_copy(relative, generation="A"):
    def act(root, proc):
        if when_records(4, generation)(root, proc):
            path = os.path.join(root, relative)
            shutil.copyfile(path, path + ".TMP")
            os.rename(path + ".TMP", path)
    return act


def delete_and_restore(root, proc):
    if when_records(4)(root, proc):
        path = os.path.join(root, GAMES_DIR)
        shutil.copyfile(path, path + ".BAK")
        os.remove(path)
        time.sleep(0.1)
        os.rename(path + ".BAK", path)


def directory_changes(root, proc):
    """Mid-run, in the area's directory: a file listed later and missing at the start comes,
    one listed later goes, one listed later grows, and a name's case changes."""
    if when_records(3)(root, proc):
        area_dir = os.path.join(root, "cdrom/FILES")
        write(root, "cdrom/FILES/M00006.ZIP", b"arrived during the run")
        os.unlink(os.path.join(area_dir, "R00007.ZIP"))
        with open(os.path.join(area_dir, "R00008.ZIP"), "ab") as f:
            f.write(b"g" * 5000)
        os.rename(os.path.join(area_dir, "R00009.ZIP"), os.path.join(area_dir, "r00009.zip"))


def directory_replaced(root, proc):
    """Mid-run the area's directory is moved away and another put at its place, with the
    files listed later, some of them changed."""
    if when_records(3)(root, proc):
        area_dir = os.path.join(root, "cdrom/FILES")
        os.rename(area_dir, area_dir + ".OLD")
        shutil.copytree(area_dir + ".OLD", area_dir)
        os.unlink(os.path.join(area_dir, "R00005.ZIP"))
        write(root, "cdrom/FILES/M00007.ZIP", b"only in the new directory")


def data_directory_replaced(root, proc):
    """`mv DATA DATA.OLD && cp -a DATA.OLD DATA` mid-run: both paths name other files."""
    if when_records(4)(root, proc):
        data = os.path.join(root, "c/RG/DATA")
        os.rename(data, data + ".OLD")
        shutil.copytree(data + ".OLD", data)


BESIDE_LISTING = "cdrom/FILES/FILES.BBS"


def listing_changed(how):
    """The listing appended to, cut, written over or replaced by another file mid-run."""
    def act(root, proc):
        if not when_records(4)(root, proc):
            return
        path = os.path.join(root, BESIDE_LISTING)
        if how == "appended":
            with open(path, "ab") as f:
                f.write(b"R00009.ZIP 01/01/94 added to the listing during the run\r\n")
        elif how == "cut":
            os.truncate(path, 600)
        elif how == "written over":
            with open(path, "r+b") as f:
                f.seek(700)
                f.write(b"X" * 400)
        else:
            with open(path + ".NEW", "wb") as f:
                f.write(b"R00008.ZIP 01/01/94 only in the new listing\r\n")
            os.rename(path + ".NEW", path)
    return act


def long_listing_tree(root):
    """The beside tree's listing after 20,000 comment lines: more than one read takes."""
    beside_tree("A")(root)
    with open(os.path.join(root, BESIDE_LISTING), "rb") as f:
        entries = f.read()
    write(root, BESIDE_LISTING, listing_bytes(
        [f"; a comment line {n} of the listing, well before its entries" for n in range(20000)])
        + entries)


def truncate_tail(root, proc):
    """A partial record left at the end by another writer cut short, mid-run."""
    if when_records(3)(root, proc):
        with open(os.path.join(root, GAMES_DIR), "ab") as f:
            f.write(b"\x0aHALF  .ZIP" + b"\x01" * 30)


# ----------------------------------------------------------------------------------------
# Steps and their outcome


class Step:
    """One start of the binary in the tree: its words, input and settings; `beside` runs
    in a thread beside it, `terminal` (a list of actions) runs it in a tmux terminal."""

    def __init__(self, name, args, stdin=b"", env=None, faketime=FAKE_NOW, beside=None,
                 file_size_limit=None, terminal=None, timeout=300):
        self.name, self.args, self.stdin = name, list(args), stdin
        self.env, self.faketime, self.beside = dict(env or {}), faketime, beside
        self.file_size_limit, self.terminal, self.timeout = file_size_limit, terminal, timeout


def step_env(root, step):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LOFTWICK_")}
    env.update({"LOFTWICK_DRIVES": f"C={root}/c;D={root}/cdrom", "LOFTWICK_PAUSE_MS": "0",
                "LC_ALL": "C.UTF-8", "TZ": "UTC"})
    env.update(step.env)
    return env


def masked_text(data, root):
    text = data.decode("utf-8", "replace") if isinstance(data, bytes) else data
    text = text.replace(root, "<ROOT>")
    return TEMPORARY_NAME.sub(".tmp-<pid>", TIME_TEXT.sub("<T> s", text))


def run_plain(binary, root, step):
    env = dict(step_env(root, step), **(faketime_env(step.faketime) if step.faketime else {}))

    def limits():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        if step.file_size_limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (step.file_size_limit,) * 2)

    proc = subprocess.Popen([binary, *step.args], cwd=root, env=env, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, preexec_fn=limits)
    thread = None
    if step.beside:
        thread = threading.Thread(target=step.beside, args=(root, proc), daemon=True)
        thread.start()
    try:
        out, err = proc.communicate(step.stdin, timeout=step.timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        out, err = proc.communicate()
        err += b"\n<compare_builds: killed after the step's timeout>"
    if thread:
        thread.join()
    return {"exit": str(proc.returncode), "stdout": masked_text(out, root),
            "stderr": masked_text(err, root)}


def grid_text(grid):
    """The screen's characters, and below them each cell's colours (fg and bg in hex,
    '.' where none was set), and the cursor."""
    chars = ["".join(c.char for c in row) for row in grid.rows]
    colours = ["".join("%x%x" % (c.fg if c.fg is not None else 0xF,
                                 c.bg if c.bg is not None else 0xF) for c in row)
               for row in grid.rows]
    return "\n".join(chars + colours + [f"cursor {grid.cursor}"])


def run_terminal(binary, root, step):
    faked = faketime_env(step.faketime) if step.faketime else {}
    env = dict(step_env(root, step), **faked)
    env = {k: v for k, v in env.items() if k.startswith(("LOFTWICK_", "LC_", "TZ", "LD_",
                                                          "FAKETIME", "PATH", "HOME"))}
    env["TERM"] = "xterm-256color"
    outcome = {}
    with TmuxScreen([binary, *step.args], env=env, cwd=root) as screen:
        for number, (action, value) in enumerate(step.terminal):
            if action == "wait":
                try:
                    grid = screen.wait_for(value, timeout=20)
                    outcome[f"screen {number} at {value!r}"] = grid_text(grid)
                except AssertionError as failure:
                    outcome[f"screen {number} at {value!r}"] = str(failure)
            elif action == "text":
                screen.send_text(value)
            elif action == "enter":
                screen.send_enter()
            else:
                screen.send_key(value)
        try:
            outcome["exit"] = str(screen.wait_exit(timeout=60))
        except AssertionError as failure:
            outcome["exit"] = str(failure)
        outcome["last screen"] = grid_text(screen.capture())
    return {k: masked_text(v, root) for k, v in outcome.items()}


def masked_json(data):
    def mask(value):
        if isinstance(value, dict):
            return {k: ("<masked>" if k == "elapsed_ms" else mask(v)) for k, v in value.items()}
        if isinstance(value, list):
            return [mask(v) for v in value]
        return value
    try:
        return json.dumps(mask(json.loads(data)), indent=1, ensure_ascii=False).encode()
    except ValueError:
        return data


def file_content(path, whole_up_to):
    """A file's bytes; of a larger one its size and a digest: of its whole bytes, or of a
    sparse one (the benchmark's files on the CD, which no run writes) of its two ends."""
    import hashlib
    info = os.stat(path)
    with open(path, "rb") as f:
        if info.st_size <= whole_up_to:
            return f.read()
        digest = hashlib.sha256()
        if info.st_blocks * 512 >= info.st_size:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
        else:
            digest.update(f.read(1 << 16))
            f.seek(-(1 << 16), os.SEEK_END)
            digest.update(f.read())
    return f"size {info.st_size}, {digest.hexdigest()}".encode()


def snapshot(root):
    """Every file of the tree by its path: bytes, a link's target, or a mark of its kind."""
    files = {}
    for directory, dirs, names in os.walk(root):
        for name in sorted(names + [d for d in dirs if os.path.islink(os.path.join(directory,
                                                                                    d))]):
            full = os.path.join(directory, name)
            key = "file " + LOCK_NAME.sub(".loftwick-area-<inode>.lock",
                                          os.path.relpath(full, root))
            if os.path.islink(full):
                files[key] = b"link to " + os.readlink(full).encode()
            elif not os.path.isfile(full):
                files[key] = b"not a regular file"
            elif name.endswith(".json"):
                with open(full, "rb") as f:
                    files[key] = masked_json(f.read())
            else:
                on_cd = key.startswith("file cdrom/")
                files[key] = file_content(full, (64 << 10) if on_cd else (1 << 30))
    return files


def copy_tree(source, target):
    """A copy with links, times and holes kept: the benchmark's files are sparse."""
    shutil.rmtree(target, ignore_errors=True)
    subprocess.run(["cp", "-a", "--sparse=always", source, target], check=True)


def run_scenario(scenario, binary, place):
    """A fresh copy of the scenario's tree at `place`, its steps run there by `binary`:
    everything that came of it, by item."""
    copy_tree(scenario.template, place)
    outcome = {}
    for step in scenario.steps:
        run = run_terminal if step.terminal else run_plain
        for key, value in run(binary, place, step).items():
            outcome[f"{step.name}: {key}"] = value
    outcome.update(snapshot(place))
    return outcome


# ----------------------------------------------------------------------------------------
# Comparing


def record_size(key, config_size):
    """The record size of a host record file, the .DIR's told by renegade.dat's size."""
    upper = key.upper()
    if upper.endswith(".DIR"):
        if config_size == 9473:
            return 148
        return 124 if config_size and config_size > 11000 else 146
    if upper.endswith("EXTENDED.DAT"):
        return 459
    return None


def binary_difference(old, new, size):
    """Where two byte strings first differ: the offset, the record there, both sides."""
    if old is None or new is None:
        return ["only in the " + ("new" if old is None else "old") + " run"]
    at = next((i for i, (a, b) in enumerate(zip(old, new)) if a != b), min(len(old), len(new)))
    lines = [f"lengths {len(old)} and {len(new)}; first difference at byte {at}"]
    if size:
        lines.append(f"(record {at // size} at {size} bytes a record, byte {at % size} in it)")
    start = max(0, at - 16)
    lines.append("old: " + old[start:at + 48].hex(" "))
    lines.append("new: " + new[start:at + 48].hex(" "))
    differing = sum(1 for a, b in zip(old, new) if a != b) + abs(len(old) - len(new))
    lines.append(f"{differing} bytes differ")
    return lines


def text_difference(old, new):
    old_lines = (old or "").splitlines()
    new_lines = (new or "").splitlines()
    diff = list(difflib.unified_diff(old_lines, new_lines, "old", "new", lineterm="", n=1))
    return diff[:60] + ([f"... {len(diff) - 60} more lines"] if len(diff) > 60 else [])


def is_text(key, value):
    if isinstance(value, str):
        return True
    return key.upper().endswith((".LOG", ".JSON", ".BBS", ".CFG"))


def describe(key, old, new, generation_size):
    if is_text(key, old if old is not None else new):
        as_text = [v.decode("cp437") if isinstance(v, bytes) else v for v in (old, new)]
        return text_difference(*as_text)
    return binary_difference(old, new, record_size(key, generation_size))


def differing_keys(a, b):
    return sorted(k for k in set(a) | set(b) if a.get(k) != b.get(k))


def compare(scenario, outcomes, control):
    """The report lines of one scenario: each differing item, unstable ones apart."""
    old, new = outcomes["old"], outcomes["new"]
    unstable = set()
    for other in control:
        unstable |= set(differing_keys(old, other))
    size = len(old.get("file c/RG/RENEGADE.DAT", b"")) or None
    lines = []
    for key in differing_keys(old, new):
        mark = "UNSTABLE (differs between runs of the old build too)" if key in unstable \
            else "DIFFERS"
        lines.append(f"  {mark}: {key}")
        lines += ["      " + line for line in describe(key, old.get(key), new.get(key), size)]
    for key in sorted(unstable - set(differing_keys(old, new))):
        lines.append(f"  (unstable between old runs, same in the new one: {key})")
    return lines


# ----------------------------------------------------------------------------------------
# Scenarios


class Scenario:
    def __init__(self, name, tree, build, steps):
        self.name, self.tree, self.build, self.steps = name, tree, build, steps
        self.template = None


LISTING = "D:\\FILES\\FILES.BBS"
SAMPLE_LISTING = "D:\\GAMES\\FILES.BBS"


def upload_steps(listing, area_number, fields, *options):
    return [Step("dry run", ["--dry-run", "--report", "dry.json", *options, listing,
                             area_number, fields]),
            Step("run", ["--report", "run.json", *options, listing, area_number, fields]),
            Step("again", [*options, listing, area_number, fields])]


def fixed_listing_keys(area_number):
    return [("wait", "Continue Listing :"), ("text", area_number), ("enter", None),
            ("wait", "Press any key"), ("enter", None), ("wait", "Continue Listing :"),
            ("text", "Q"), ("enter", None)]


def interactive_keys(listing, area_number):
    return [("wait", "Path & Filename :"), ("text", listing), ("enter", None),
            ("wait", "Fields BEFORE Description:"), ("text", "2"), ("enter", None),
            ("wait", "Continue Listing :"), ("text", area_number), ("enter", None),
            ("wait", "Press any key"), ("enter", None), ("wait", "Path & Filename :"),
            ("text", "q"), ("enter", None)]


def sample_scenarios():
    found = []
    for g in "ABC":
        tree, build = f"sample-{g}", sample_tree(g)
        found += [
            Scenario(f"sample-{g}-unattended", tree, build, upload_steps(SAMPLE_LISTING, "3",
                                                                          "2")),
            Scenario(f"sample-{g}-auto", tree, build,
                     [Step("auto", ["--report", "r.json", SAMPLE_LISTING, "3", "auto"])]),
            Scenario(f"sample-{g}-scan", tree, build,
                     [Step("scan", ["--report", "r.json", "--scan", "3"]),
                      Step("scan again", ["--scan", "3"])]),
            Scenario(f"sample-{g}-terminal-fixed", tree, build,
                     [Step("fixed", [SAMPLE_LISTING, "0", "2"], terminal=fixed_listing_keys("3"),
                           env={"LOFTWICK_PAUSE_MS": "50"})]),
            Scenario(f"sample-{g}-later-clock", tree, build,
                     [Step("run", [SAMPLE_LISTING, "3", "2"], faketime=LATER)]),
        ]
    found.append(Scenario("sample-A-terminal-interactive", "sample-A", sample_tree("A"),
                          [Step("interactive", [], terminal=interactive_keys(SAMPLE_LISTING,
                                                                             "3"))]))
    found.append(Scenario("sample-A-transcript-keys", "sample-A", sample_tree("A"),
                          [Step("keys", [SAMPLE_LISTING, "0", "2"], stdin=b"3\r\n\r\nQ\r\n"),
                           Step("typed", [], stdin=SAMPLE_LISTING.encode() + b"\r\n2\r\n3\r\n"
                                b"\r\nq\r\n")]))
    return found


def hard_scenarios():
    found = []
    variants = [("", {}), ("-partial", {"partial_tail": True}),
                ("-points-strip", {"strip": 1, "points": (1, 10)})]
    for g in "ABC":
        for suffix, options in variants:
            tree = f"hard-{g}{suffix}"
            found.append(Scenario(tree, tree, hard_tree(g, **options),
                                  upload_steps(LISTING, "1", "2")))
        found.append(Scenario(f"hard-{g}-one-field", f"hard-{g}", hard_tree(g),
                              [Step("run", [LISTING, "1", "1"])]))
        found.append(Scenario(f"hard-{g}-terminal", f"hard-{g}", hard_tree(g),
                              [Step("fixed", [LISTING, "0", "2"],
                                    terminal=fixed_listing_keys("1"))]))
        found.append(Scenario(f"hard-{g}-terminal-dry-run", f"hard-{g}", hard_tree(g),
                              [Step("dry", ["--dry-run", LISTING, "0", "2"],
                                    terminal=fixed_listing_keys("1"))]))
        found.append(Scenario(f"hard-{g}-terminal-scan", f"hard-{g}", hard_tree(g),
                              [Step("scan", ["--scan", "0"], terminal=fixed_listing_keys("1"))]))
        found.append(Scenario(f"hard-{g}-terminal-unattended", f"hard-{g}", hard_tree(g),
                              [Step("run", ["--report", "r.json", LISTING, "1", "2"],
                                    terminal=[("wait", "loftwick: ")])]))
        found.append(Scenario(f"two-cycles-{g}", f"two-cycles-{g}", two_cycles_tree(g), [
            Step("typed", [], stdin=b"D:\\FILES\\FILES.BBS\r\n2\r\n1\r\n\r\n"
                 b"D:\\FILES\\MORE.BBS\r\n2\r\n2\r\n\r\nq\r\n"),
            Step("fixed", [LISTING, "0", "2"], stdin=b"2\r\n\r\n1\r\n\r\nq\r\n")]))
    found.append(Scenario("file-kinds", "file-kinds", file_kinds,
                          upload_steps(LISTING, "1", "2") + [Step("scan", ["--scan", "1"])]))
    found.append(Scenario("odd-names", "odd-names", odd_names,
                          upload_steps(LISTING, "1", "2")
                          + [Step("scan", ["--report", "s.json", "--scan", "1"])]))
    found.append(Scenario("fields-auto", "fields", fields_tree,
                          [Step("three", ["--dry-run", LISTING, "1", "auto"]),
                           Step("three run", ["--report", "r.json", LISTING, "1", "auto"]),
                           Step("ambiguous", ["--report", "a.json", "D:\\MORE\\FILES.BBS", "2",
                                              "auto"])]))
    return found


def bench_scenarios():
    return [
        Scenario("bench-12500", "bench-12500", bench_tree(12500, 12500),
                 upload_steps(LISTING, "2", "2")),
        Scenario("bench-3000-compact", "bench-3000", bench_tree(3000, 3000, compact=0.5,
                                                                listed=0.7, present=0.8),
                 upload_steps(LISTING, "2", "2")),
        Scenario("bench-100000", "bench-100000", bench_tree(100000, 100000),
                 [Step("run", ["--report", "run.json", LISTING, "2", "2"])]),
    ]


def archive_scenarios():
    tree, build = "archives", archive_tree(300)
    return [
        Scenario("archives-diz", tree, build, upload_steps(LISTING, "2", "2", "--diz")),
        Scenario("archives-prefer", tree, build,
                 [Step("prefer", ["--report", "r.json", "--diz=prefer", LISTING, "2", "2"])]),
        Scenario("archives-plain", tree, build, [Step("plain", [LISTING, "2", "2"])]),
        Scenario("archives-scan-diz", tree, build,
                 [Step("scan", ["--report", "r.json", "--scan", "--diz", "2"])]),
        Scenario("archives-one-field", tree, build, [Step("diz", ["--diz", LISTING, "2",
                                                                  "1"])]),
    ] + [Scenario(f"archives-{g}", f"archives-{g}", generation_archive_tree(g),
                  [Step("diz", ["--report", "r.json", "--diz", LISTING, "1", "2"]),
                   Step("prefer", ["--diz=prefer", "--dry-run", LISTING, "1", "2"])])
         for g in "ABC"] + [
        Scenario(f"archives-{g}-terminal", f"archives-{g}", generation_archive_tree(g),
                 [Step("diz", ["--diz", LISTING, "0", "2"], terminal=fixed_listing_keys("1"))])
        for g in "ABC"]


def generated_disc(areas):
    def build(root):
        run_script(os.path.join(REPO, "bench", "gen_disc.py"), "--areas", str(areas), "--out",
                   root)
    return build


def many_areas(root):
    """40 areas (three pages of the picker) whose names hold colour codes and an escape."""
    base_tree(root, areas=[(f"|0{n % 10}Area ^3{n} \x1b[2J", f"AREA{n}", "D:\\FILES\\")
                           for n in range(1, 41)])
    cd_files(root, [("GAME.ZIP", 100), ("TOOL.ZIP", 200)])
    write(root, "cdrom/FILES/FILES.BBS", listing_bytes(["GAME.ZIP 01/01/95 a game",
                                                        "TOOL.ZIP 01/01/95 a tool"]))


def paging_keys():
    pages = [("wait", "Continue Listing :")]
    for shown in ("AREA18 ", "AREA35 ", "AREA17 "):  # pages 2 and 3, then 1 again
        pages += [("enter", None), ("wait", shown)]
    return pages + fixed_listing_keys("33")[1:5] + fixed_listing_keys("2")


def disc_scenarios():
    return [
        Scenario("disc-300-areas", "disc-300", generated_disc(300),
                 [Step("cd", ["--report", "r.json", "--cd", "D:\\", "2"]),
                  Step("again", ["--cd", "D:\\", "2"])]),
        Scenario("many-areas-terminal", "many-areas", many_areas,
                 [Step("fixed", [LISTING, "0", "2"], terminal=paging_keys())]),
        Scenario("many-areas-transcript", "many-areas", many_areas,
                 [Step("keys", [LISTING, "0", "2"],
                       stdin=b"\r\n\r\n\r\n33\r\n\r\n2\r\n\r\nq\r\n")]),
        Scenario("disc-cd", "disc", whole_disc,
                 [Step("dry", ["--dry-run", "--cd", "D:\\", "2"]),
                  Step("cd", ["--report", "r.json", "--cd", "D:\\", "2"]),
                  Step("again", ["--cd", "D:\\", "2"])]),
        Scenario("disc-scan", "disc", whole_disc,
                 [Step("scan", ["--report", "r.json", "--scan", "--cd", "D:\\"])]),
        Scenario("disc-listings", "disc", whole_disc,
                 [Step("names", ["--cd", "D:\\", "2", "--listing", "00_INDEX.TXT,FILES.BBS"]),
                  Step("auto", ["--cd", "D:\\", "auto"]),
                  Step("below", ["--cd", "D:\\DIR05\\", "2"]),
                  Step("nowhere", ["--cd", "D:\\NOWHERE\\", "2"])]),
    ]


def beside_scenarios():
    a_ext = BOARDS["A"][2]
    actions = [("append", "A", append_listing("A")), ("cover", "A", cover("A", 4)),
               ("cover-text", "A", cover("A", 4, ("store",))),
               ("cover-both", "A", cover("A", 4, ("store", "dir"))),
               ("cover-twice", "A", covers(cover("A", 3), cover("A", 6, ("store", "dir")))),
               ("cover-last", "A", cover("A", BESIDE_FILES, ("store", "dir"))),
               ("rewrite", "A", rewrite_in_place), ("replace-dir", "A", replace_by_copy(GAMES_DIR)),
               ("replace-store", "A", replace_by_copy(a_ext)),
               ("delete-restore", "A", delete_and_restore), ("partial-tail", "A", truncate_tail),
               ("directory-changes", "A", directory_changes),
               ("directory-replaced", "A", directory_replaced),
               ("data-directory-replaced", "A", data_directory_replaced),
               ("c-append", "C", append_listing("C")), ("c-cover", "C", cover("C", 4)),
               ("c-cover-both", "C", cover("C", 4, ("store", "dir"))),
               ("c-cover-last", "C", cover("C", BESIDE_FILES, ("store", "dir"))),
               ("c-replace-store", "C", replace_by_copy(BOARDS["C"][2], "C"))]
    actions += [(f"listing-{how.replace(' ', '-')}", "A", listing_changed(how))
                for how in ("appended", "cut", "written over", "replaced")]
    found = [Scenario(f"beside-{name}", f"beside-{g}", beside_tree(g),
                      [Step("run", ["--report", "r.json", LISTING, "1", "2"], beside=action,
                            env={"LOFTWICK_PAUSE_MS": "300"})])
             for name, g, action in actions]
    # A run that crosses midnight, and the end of a century: the records after it are of
    # the new day.
    for g in BOARDS:
        for name, when in (("midnight", "@1995-04-10 23:59:58"),
                           ("new-century", "@1999-12-31 23:59:58")):
            found.append(Scenario(f"beside-{g}-{name}", f"beside-{g}", beside_tree(g),
                                  [Step("run", ["--report", "r.json", LISTING, "1", "2"],
                                        faketime=when, env={"LOFTWICK_PAUSE_MS": "300"})]))
    found.append(Scenario("beside-long-listing-appended", "long-listing", long_listing_tree,
                          [Step("run", [LISTING, "1", "2"], beside=listing_changed("appended"),
                                env={"LOFTWICK_PAUSE_MS": "300"})]))
    return found


def error_tree(change):
    def build(root):
        hard_tree("A")(root)
        change(root)
    return build


def error_scenarios():
    def short_users(root):
        write(root, "loftwick.cfg", b"C:\\RG\\\r\n1\r\n5\r\n")

    def unknown_size(root):
        with open(os.path.join(root, "c/RG/RENEGADE.DAT"), "ab") as f:
            f.write(bytes(28))

    def no_listing(root):
        os.unlink(os.path.join(root, "cdrom/FILES/FILES.BBS"))

    plain = hard_tree("A")
    limit = 3 * 146 + 100 + 1 * 146  # the .dir's three records and a partial one beyond
    return [
        Scenario("error-command-lines", "hard-A", plain, [
            Step("unknown option", ["--dryrun", LISTING, "1", "2"]),
            Step("word after", [LISTING, "1", "2", "--dry-run"]),
            Step("area mistyped", [LISTING, "3x", "2"]),
            Step("fields mistyped", [LISTING, "1", "2x"]),
            Step("no fields", [LISTING, "1"]),
            Step("zero fields", [LISTING, "1", "0"]),
            Step("report is the listing", ["--report", "cdrom/FILES/FILES.BBS", LISTING, "1",
                                           "2"]),
            Step("report is the dir", ["--report", "c/RG/DATA/GAMES.DIR", LISTING, "1", "2"]),
            Step("report is a directory", ["--report", "c", LISTING, "1", "2"]),
            Step("area past the end", [LISTING, "9", "2"]),
            Step("dash dash", ["--", LISTING, "1", "2"]),
            Step("unquoted", ["D:FILESFILES.BBS", "1", "2"]),
            Step("help", ["--help"]),
            Step("options together", ["--scan", "--dry-run", "--diz=prefer", "1"]),
        ]),
        Scenario("error-short-users", "err-users", error_tree(short_users),
                 [Step("run", ["--report", "r.json", LISTING, "1", "2"])]),
        Scenario("error-unknown-size", "err-size", error_tree(unknown_size),
                 [Step("run", [LISTING, "1", "2"]),
                  Step("as B", [LISTING, "1", "2"], env={"LOFTWICK_HOST": "B"})]),
        Scenario("error-no-listing", "err-listing", error_tree(no_listing),
                 [Step("run", ["--report", "r.json", LISTING, "1", "2"])]),
        Scenario("error-disk-limit", "hard-A", plain,
                 [Step("run", ["--report", "r.json", LISTING, "1", "2"],
                       file_size_limit=limit)]),
        Scenario("error-no-drive", "hard-A", plain,
                 [Step("run", [LISTING, "1", "2"], env={"LOFTWICK_DRIVES": "D=/nonexistent"})]),
    ]


def hostile_scenarios():
    """The damaged listings and host files of the reliability tests, each in the tree those
    tests make."""
    import test_hostile_input as hostile

    def tree_with(path, data):
        def build(root):
            base_tree(root, dir_bytes=entry(padded("OLD.ZIP"), "there before", tail=b"T" * 10),
                      users=("SYSOP",))
            write(root, "loftwick.cfg", b"C:\\RG\\\r\n1\r\n0\r\n")
            cd_files(root, [("GAME.ZIP", 5000), ("TOOL.ZIP", 300)])
            write(root, "cdrom/FILES/FILES.BBS", listing_bytes(["GAME.ZIP 01/01/94 a game"]))
            write(root, path, data)
        return build

    found = []
    cases = [(what, "cdrom/FILES/FILES.BBS", data) for what, data, _ in
             hostile.HostileListings.CASES]
    cases += [(what, path, data) for what, path, data, _, _ in
              hostile.DamagedHostFiles.cases(hostile.DamagedHostFiles)]
    for number, (what, path, data) in enumerate(cases):
        name = f"hostile-{number:02d} " + re.sub(r"[^a-z0-9]+", "-", what.lower())[:40]
        found.append(Scenario(name, name, tree_with(path, data),
                              [Step("run", [LISTING, "1", "2"]),
                               Step("dry", ["--dry-run", LISTING, "1", "2"])]))
    return found


def store_scenarios():
    """Later generations' records whose long-description pointers lead anywhere."""
    def b_tree(pointers):
        def build(root):
            records = b"".join(b_entry(padded(f"P{n}.ZIP"), f"pointer {p}", size=10,
                                       pointer=p) for n, p in enumerate(pointers))
            base_tree(root, "B", dir_bytes=records,
                      store=b_extended(["one"]) + b_extended(["two"]))
            cd_files(root, [("NEW.ZIP", 10), ("P1.ZIP", 10)])
            write(root, "cdrom/FILES/FILES.BBS", listing_bytes(
                ["NEW.ZIP 01/01/95 " + LONG_TEXT, "P1.ZIP 01/01/95 listed"]))
        return build

    def c_tree(pointers):
        def build(root):
            records = b"".join(c_entry(padded(f"P{n}.ZIP"), f"pointer {p}", size=10,
                                       text_pointer=p, text_size=z)
                               for n, (p, z) in enumerate(pointers))
            base_tree(root, "C", dir_bytes=records, store=ext_text(["one", "two", "three"]))
            cd_files(root, [("NEW.ZIP", 10), ("P1.ZIP", 10)])
            write(root, "cdrom/FILES/FILES.BBS", listing_bytes(
                ["NEW.ZIP 01/01/95 " + LONG_TEXT, "P1.ZIP 01/01/95 listed"]))
        return build

    c_cases = [("c-store-fits", [(-1, 0), (1, 4), (5, 4), (9, 6)]),
               ("c-store-past-end", [(1, 4), (12, 10), (100, 4)]),
               ("c-store-zero", [(1, 4), (0, 4)]), ("c-store-negative-size", [(1, -3)]),
               ("c-store-huge-size", [(1, 32767)]), ("c-store-below", [(-7, 2)]),
               ("c-store-empty-text", [(3, 0)]), ("c-store-overlap", [(1, 8), (3, 8)]),
               ("c-store-ends-at-end", [(10, 6)]), ("c-store-one-past", [(10, 7)])]
    b_cases = [("b-store-fits", [-1, 0, 1]), ("b-store-past-end", [0, 2, 1000]),
               ("b-store-below", [-5])]
    found = [Scenario(f"store-{name}", f"store-{name}", b_tree(pointers),
                      upload_steps(LISTING, "1", "2")) for name, pointers in b_cases]
    found += [Scenario(f"store-{name}", f"store-{name}", c_tree(pointers),
                       upload_steps(LISTING, "1", "2")) for name, pointers in c_cases]
    return found


def case_twins(root):
    """Names that differ only in case, side by side: files of the area, listings, .dir
    files, directories. Which one a DOS name finds must not change."""
    base_tree(root, dir_bytes=entry(padded("OLD.ZIP"), "upper"))
    write(root, "c/RG/DATA/games.dir", entry(padded("OTHER.ZIP"), "lower"))
    cd_files(root, [("GAME.ZIP", 100), ("game.zip", 200), ("Tool.Zip", 300), ("TOOL.ZIP", 400),
                    ("Mixed.ZIP", 5)])
    cd_files(root, [("GAME.ZIP", 600), ("EXTRA.ZIP", 700)], "cdrom/files")
    write(root, "cdrom/FILES/FILES.BBS", listing_bytes(
        ["GAME.ZIP 01/01/95 upper", "tool.zip 01/01/95 lower", "MIXED.ZIP 01/01/95 mixed",
         "EXTRA.ZIP 01/01/95 only in the other directory"]))
    write(root, "cdrom/FILES/files.bbs", listing_bytes(["game.zip 01/01/95 from files.bbs"]))


DEEP = "D:\\" + "ABCDEFGH\\" * 8  # 75 characters: with a file's name, past 79


def long_paths(root):
    medium = "D:\\" + "ABCDEFGH\\" * 6  # 57 characters
    base_tree(root, areas=[("Deep", "DEEP", DEEP), ("Medium", "MEDIUM", medium),
                           ("A name of forty characters, every one..", "WIDE", "D:\\L\\")])
    for place in (DEEP, medium, "D:\\L\\"):
        directory = "cdrom/" + place[3:].replace("\\", "/")
        cd_files(root, [("GAME.ZIP", 100), ("A.ZIP", 5)], directory)
        write(root, directory + "FILES.BBS", listing_bytes(["GAME.ZIP 01/01/95 a game",
                                                            "A.ZIP 01/01/95 a"]))


def path_scenarios():
    medium_listing = "D:\\" + "ABCDEFGH\\" * 6 + "FILES.BBS"
    return [
        Scenario("case-twins", "case-twins", case_twins,
                 upload_steps(LISTING, "1", "2")
                 + [Step("scan", ["--scan", "1"]),
                    Step("lower listing", ["d:\\files\\files.bbs", "1", "2"])]),
        Scenario("long-paths", "long-paths", long_paths, [
            Step("deep listing", [DEEP + "FILES.BBS", "1", "2"]),
            Step("deep area", ["D:\\L\\FILES.BBS", "1", "2"]),
            Step("medium", ["--report", "r.json", medium_listing, "2", "2"]),
            Step("wide", [medium_listing, "3", "2"]),
            Step("scan deep", ["--scan", "1"]),
            Step("forward slashes", ["D:/L/FILES.BBS", "3", "2"]),
            Step("dot dot", ["D:\\L\\..\\..\\L\\FILES.BBS", "3", "2"]),
            Step("native", ["cdrom/L/FILES.BBS", "3", "2"]),
        ]),
        Scenario("long-paths-terminal", "long-paths", long_paths,
                 [Step("fixed", [medium_listing, "0", "2"], terminal=fixed_listing_keys("3")),
                  Step("interactive", [], terminal=interactive_keys(medium_listing, "2"))]),
    ]


def all_scenarios():
    return (sample_scenarios() + hard_scenarios() + path_scenarios() + error_scenarios()
            + store_scenarios()
            + hostile_scenarios() + beside_scenarios() + disc_scenarios()
            + archive_scenarios() + bench_scenarios())


# ----------------------------------------------------------------------------------------


def prepare(scenario, templates):
    place = os.path.join(templates, scenario.tree)
    if not os.path.isdir(place):
        os.makedirs(place)
        scenario.build(place)
    scenario.template = place


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--only", action="append", default=[])
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--work", default="/tmp/compare-builds")
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--control", action="store_true")
    parser.add_argument("--ramfs", action="store_true")
    args = parser.parse_args()
    scenarios = [s for s in all_scenarios()
                 if not args.only or any(p in s.name for p in args.only)]
    if args.list:
        print("\n".join(s.name for s in scenarios))
        return 0
    binaries = {"old": os.path.abspath(args.old), "new": os.path.abspath(args.new)}
    templates = os.path.join(args.work, "templates")
    shutil.rmtree(templates, ignore_errors=True)
    place = os.path.join(args.work, "run")
    if args.ramfs:
        mount = os.path.join(args.work, "ramfs")
        os.makedirs(mount, exist_ok=True)
        subprocess.run(["mount", "-t", "ramfs", "ramfs", mount], check=True)
        place = os.path.join(mount, "run")
    try:
        return compare_all(args, scenarios, binaries, templates, place)
    finally:
        shutil.rmtree(place, ignore_errors=True)
        if args.ramfs:
            subprocess.run(["umount", "-l", mount])


def compare_all(args, scenarios, binaries, templates, place):
    differing = 0
    for scenario in scenarios:
        prepare(scenario, templates)
        runs = [("old", "old"), ("new", "new")] + (
            [("old", "control 1"), ("old", "control 2")] if args.control else [])
        outcomes = {}
        for binary, label in runs:
            outcomes[label] = run_scenario(scenario, binaries[binary], place)
            if args.keep:
                kept = os.path.join(args.work, "kept", scenario.name, label)
                os.makedirs(os.path.dirname(kept), exist_ok=True)
                copy_tree(place, kept)
                with open(kept + ".txt", "w") as f:
                    for key, value in outcomes[label].items():
                        if isinstance(value, str):
                            f.write(f"=== {key}\n{value}\n")
        control = [outcomes[k] for k in ("control 1", "control 2") if k in outcomes]
        lines = compare(scenario, outcomes, control)
        verdict = "same" if not lines else "DIFFERENT"
        print(f"{scenario.name}: {verdict} ({len(outcomes['old'])} items)", flush=True)
        for line in lines:
            print(line, flush=True)
        differing += bool(lines)
    print(f"{differing} of {len(scenarios)} scenarios differ")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
