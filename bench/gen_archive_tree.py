#!/usr/bin/env python3
"""Builds a BBS tree whose CD directory holds archives, for the benchmark of --diz.

The BBS side is gen_tree.py's (with an empty .dir file); the CD directory D:\\FILES\\ holds
--archives archives and a FILES.BBS that names each with a date and no description, so a
--diz run takes every description from the archive. The same for the same arguments. The mix:

  ZIP, one packed member and FILE_ID.DIZ last     60%   (a DOS collection's usual archive)
  ZIP, 20 to 80 small members, FILE_ID.DIZ last   15%   (the directory read from the end)
  tar.gz, FILE_ID.DIZ among the members           15%   (read through the stream)
  ZIP without a description file                  10%

and a few large ZIP files (16 MiB, the description after the bulk). Every FILE_ID.DIZ has
three to six lines and runs past one description line, so each one found gives an extended
record. manifest.json says what a plain run and a --diz run add.

Usage: gen_archive_tree.py --archives 10000 --out DIR [--seed 1] [--large 4]
"""
import argparse
import io
import json
import os
import random
import subprocess
import sys
import tarfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from gen_tree import WORDS  # noqa: E402

DATE = (1995, 1, 1, 0, 0, 0)
LARGE_SIZE = 16 << 20


def diz_text(rng):
    lines = []
    for _ in range(rng.randint(3, 6)):
        line = ""
        while len(line) < 30:
            line += rng.choice(WORDS) + " "
        lines.append(line.strip()[:44])
    return ("\r\n".join(lines) + "\r\n").encode("cp437")


POOL = bytearray()


def member(rng, size):
    """Bytes that pack about as well as a program's: words with noise between them, a
    window of one pool made once."""
    if not POOL:
        while len(POOL) < 1 << 20:
            POOL.extend(rng.choice(WORDS).encode() + bytes([rng.randrange(256)]))
    start = rng.randrange(len(POOL) - size)
    return bytes(POOL[start:start + size])


def zip_bytes(members):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data, stored in members:
            info = zipfile.ZipInfo(name, DATE)
            info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    return buffer.getvalue()


def tar_gz_bytes(members):
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w:gz", format=tarfile.USTAR_FORMAT) as t:
        for name, data, _ in members:
            info = tarfile.TarInfo(name)
            info.size = len(data)
            info.mtime = 788918400
            t.addfile(info, io.BytesIO(data))
    return buffer.getvalue()


def archive(rng, kind):
    """The archive's bytes and whether it holds a description file."""
    diz = ("FILE_ID.DIZ", diz_text(rng), False)
    if kind == "zip":
        return zip_bytes([("PROGRAM.EXE", member(rng, rng.randint(2 << 10, 48 << 10)), False),
                          diz]), True
    if kind == "many":
        small = [("FILE%03d.DAT" % i, member(rng, rng.randint(100, 3000)), False)
                 for i in range(rng.randint(20, 80))]
        return zip_bytes(small + [diz]), True
    if kind == "targz":
        files = [("README.TXT", member(rng, 2000), False),
                 ("PROGRAM.EXE", member(rng, rng.randint(2 << 10, 48 << 10)), False)]
        files.insert(rng.randint(0, 2), diz)
        return tar_gz_bytes(files), True
    if kind == "large":
        return zip_bytes([("DISK.IMG", rng.randbytes(LARGE_SIZE), True), diz]), True
    return zip_bytes([("PROGRAM.EXE", member(rng, rng.randint(2 << 10, 48 << 10)), False)]), False


def build(args):
    subprocess.run([sys.executable, os.path.join(HERE, "gen_tree.py"), "--lines", "1",
                    "--records", "0", "--present", "0", "--seed", str(args.seed), "--out",
                    args.out], check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(args.out, "manifest.json")) as f:
        manifest = json.load(f)
    rng = random.Random(args.seed)
    cd = os.path.join(args.out, "cdrom", "FILES")
    for name in os.listdir(cd):
        os.unlink(os.path.join(cd, name))
    kinds = ["zip"] * 60 + ["many"] * 15 + ["targz"] * 15 + ["none"] * 10
    lines, with_diz, archive_bytes = [], 0, 0
    for number in range(args.archives):
        kind = "large" if number < args.large else rng.choice(kinds)
        data, has_diz = archive(rng, kind)
        name = "A%07d.%s" % (number, "TGZ" if kind == "targz" else "ZIP")
        with open(os.path.join(cd, name), "wb") as f:
            f.write(data)
        lines.append("%s 01/01/95" % name)
        with_diz += has_diz
        archive_bytes += len(data)
    with open(os.path.join(cd, "FILES.BBS"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp437"))
    manifest.update({"lines": len(lines), "entries": len(lines), "present": len(lines),
                     "records": 0, "expect_added": len(lines), "expect_extended": 0,
                     "expect_extended_with_diz": with_diz, "archives": len(lines),
                     "archive_bytes": archive_bytes, "seed": args.seed})
    with open(os.path.join(args.out, "manifest.json"), "w") as f:
        json.dump(manifest, f, indent=1)
    return manifest


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--archives", type=int, required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--large", type=int, default=4)
    manifest = build(parser.parse_args())
    print(json.dumps({k: manifest[k] for k in ("archives", "archive_bytes", "expect_added",
                                               "expect_extended_with_diz")}))


if __name__ == "__main__":
    main()
