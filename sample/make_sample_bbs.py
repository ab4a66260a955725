#!/usr/bin/env python3
"""Builds a small Renegade BBS tree and a CD beside it, fresh, for trying LOFTWICK.

    make_sample_bbs.py [--generation A|B|C] WORKDIR

--generation picks the host the tree is of: A (the first generation, the default),
B (Renegade Y2Ka2: renegade.dat of 9473 bytes, .DIR records of 148, EXTENDED.DAT) or
C (Renegade 1.40: renegade.dat of 11473 bytes with the log time stamps on, .DIR records
of 124, long descriptions in the area's .EXT).

WORKDIR/c      stands for the BBS's drive C: (C:\\RG\\ holds renegade.dat, DATA\\, LOGS\\)
WORKDIR/cdrom  stands for the CD in drive D: (D:\\GAMES\\ holds the files and FILES.BBS)
WORKDIR/loftwick.cfg and WORKDIR/drives.env (the LOFTWICK_DRIVES setting for this tree).

The host files are written byte by byte from their record layouts.
"""
import os
import shutil
import sys

# The record builders are shared with the tests and the benchmark, in pylib/.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))
from bbs_records import (area, b_area, b_config, b_entry, b_user, bbs_config, c_area, c_config,
                         c_entry, c_user, entry, padded, user)

def sample_config():
    """renegade.dat: the BBS in C:\\RG\\, colour codes kept in the log, file points on."""
    return bbs_config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\", strip=0, use_points=1,
                      kb_per_point=10)


def existing_entry(name, description, size):
    """A .dir record as the BBS itself stored it, some time before."""
    return entry(padded(name), description, points=1, downloads=3,
                 last=size % 128 or size % 256, blocks=size // 128, uploader=1,
                 uploader_name="Jane Sysop", date="03/14/95", day=3724)


# What differs between the generations: renegade.dat, the user and area records, and the
# form of a record the BBS stored before.
GENERATIONS = {
    "A": {
        "config": sample_config,
        "user": user,
        "area": lambda name, file_name, path: area(name, file_name, path),
        "entry": existing_entry,
    },
    "B": {
        "config": lambda: b_config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\", use_points=1,
                                   kb_per_point=10, last_date="12-22-2026"),
        "user": b_user,
        "area": lambda name, file_name, path: b_area(name, file_name, path),
        "entry": lambda name, description, size: b_entry(
            padded(name), description, points=4, downloads=3, size=size, owner=1,
            owner_name="JANE SYSOP", date=(2000, 1, 15)),
    },
    "C": {
        "config": lambda: c_config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\", use_points=1,
                                   kb_per_point=10, time_stamp=1, last_date="12-22-2026"),
        "user": c_user,
        "area": lambda name, file_name, path: c_area(name, file_name, path),
        "entry": lambda name, description, size: c_entry(
            padded(name), description, points=4, downloads=3, size=size, owner=1,
            owner_name="JANE SYSOP", date=(2026, 3, 16)),
    },
}


AREAS = [
    ("|09General |14Uploads", "GENERAL", "C:\\RG\\FILES\\GENERAL\\"),
    ("^3Utilities", "UTILS", "C:\\RG\\FILES\\UTILS\\"),
    ("CD-ROM ^4Games", "CDGAMES", "D:\\GAMES\\"),
]

# name, size, listing text (continuation lines as the CD's FILES.BBS has them)
CD_FILES = [
    ("DOOMSHR.ZIP", 2394102, ["DOOMSHR.ZIP 12/10/93 DOOM v1.2 shareware episode. Knee-deep",
                              "                     | in the dead: three levels of demons,",
                              "                     | shotguns and the BFG 9000."]),
    ("TETRIX.ZIP", 48213, ["TETRIX.ZIP  01/12/94 Falling-blocks puzzle with sound"]),
    ("CHESS.ARJ", 131072, ["CHESS.ARJ   02/01/94 Chess against the computer, eight levels of",
                           "   play, opening book of 3000 positions and a take-back key."]),
    ("STARTREK.ZIP", 884, ["STARTREK.ZIP 11/30/93 The classic text Star Trek game"]),
    ("MISSING.ZIP", None, ["MISSING.ZIP 01/01/94 Listed on the CD but not on it"]),
    ("LANDER.LZH", 256, ["LANDER.LZH  03/03/94 Lunar lander"]),
    ("README", 1000, ["README      03/04/94 Read me first"]),
    ("ROGUE.ZIP", 77777, ["ROGUE.ZIP   04/04/94 Dungeons, a long description that goes over the",
                          "                     | limit of forty seven characters and then",
                          "                     | continues for a while so that we see several",
                          "                     | extended lines being filled with text."]),
]

EXISTING_GAMES = [("TETRIX.ZIP", "Falling-blocks puzzle", 48213)]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def file_bytes(name, size):
    seed = name.encode()
    return (seed * (size // len(seed) + 1))[:size]


def parse_arguments(args):
    """(generation, workdir) from the command line, or exits with the usage."""
    generation = "A"
    if len(args) == 3 and args[0] == "--generation" and args[1] in GENERATIONS:
        generation, args = args[1], args[2:]
    if len(args) != 1 or args[0].startswith("-"):
        sys.exit(__doc__)
    return generation, args[0]


def main():
    generation, workdir = parse_arguments(sys.argv[1:])
    host = GENERATIONS[generation]
    work = os.path.abspath(workdir)
    shutil.rmtree(work, ignore_errors=True)
    c = os.path.join(work, "c")
    cd = os.path.join(work, "cdrom")
    write(os.path.join(c, "RG", "RENEGADE.DAT"), host["config"]())
    write(os.path.join(c, "RG", "DATA", "USERS.DAT"),
          host["user"]("Jane Sysop") + host["user"]("Upload Bot"))
    write(os.path.join(c, "RG", "DATA", "FBASES.DAT"), b"".join(host["area"](*a) for a in AREAS))
    write(os.path.join(c, "RG", "DATA", "GENERAL.DIR"), b"")
    write(os.path.join(c, "RG", "DATA", "CDGAMES.DIR"),
          b"".join(host["entry"](*e) for e in EXISTING_GAMES))
    write(os.path.join(c, "RG", "LOGS", "SYSOP.LOG"), b" \r\nSysop logged on at 9:00 am\r\n")
    os.makedirs(os.path.join(c, "RG", "FILES", "GENERAL"), exist_ok=True)
    listing = []
    for name, size, lines in CD_FILES:
        if size is not None:
            write(os.path.join(cd, "GAMES", name), file_bytes(name, size))
        listing.extend(lines)
    write(os.path.join(cd, "GAMES", "FILES.BBS"), ("\r\n".join(listing) + "\r\n").encode("cp437"))
    # loftwick.cfg: where renegade.dat lives, the least file points, the uploader's record.
    write(os.path.join(work, "loftwick.cfg"), b"C:\\RG\\\r\n1\r\n0\r\n")
    write(os.path.join(work, "drives.env"), f"C={c};D={cd}\n".encode())
    print(work)


if __name__ == "__main__":
    main()
