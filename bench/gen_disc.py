#!/usr/bin/env python3
"""Builds a whole disc of many file areas for the --cd benchmark, the same for the same
arguments: C:\\ is <out>/c with the BBS in C:\\RG\\, D:\\ is <out>/cdrom; area N lies in
D:\\Dnnnnn\\ with a FILES.BBS naming its one file, and its .DIR (ARnnnnn.DIR in
C:\\RG\\DATA\\) does not exist yet, as on a board whose areas were just made.

Usage: gen_disc.py --areas 1000 --out DIR
"""
import argparse
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))
from bbstree import area, bbs_config, user  # noqa: E402


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def build(areas, out):
    shutil.rmtree(out, ignore_errors=True)
    c, cd = os.path.join(out, "c"), os.path.join(out, "cdrom")
    write(os.path.join(c, "RG", "RENEGADE.DAT"), bbs_config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\"))
    write(os.path.join(c, "RG", "DATA", "USERS.DAT"), user("SYSOP"))
    write(os.path.join(c, "RG", "LOGS", "SYSOP.LOG"), b"")
    write(os.path.join(out, "loftwick.cfg"), b"C:\\RG\\\r\n1\r\n0\r\n")
    records = []
    for number in range(1, areas + 1):
        directory = "D%05d" % number
        records.append(area("Area %d" % number, "AR%05d" % number, "D:\\%s\\" % directory))
        write(os.path.join(cd, directory, "F%05d.ZIP" % number), b"x" * 100)
        write(os.path.join(cd, directory, "FILES.BBS"),
              b"F%05d.ZIP 01/02/95 the file of area %d\r\n" % (number, number))
    write(os.path.join(c, "RG", "DATA", "FBASES.DAT"), b"".join(records))
    return {"LOFTWICK_DRIVES": "C=%s;D=%s" % (c, cd), "LOFTWICK_PAUSE_MS": "0"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--areas", type=int, required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    env = build(args.areas, args.out)
    for name, value in env.items():
        print("%s=%s" % (name, value))


if __name__ == "__main__":
    main()
