#!/usr/bin/env python3
"""Builds a large BBS tree for the benchmarks, the same for the same arguments.

The tree is laid out as the end-to-end tests lay theirs (pylib/bbstree.py, whose record
builders it uses): C:\\ is <out>/c with the BBS in C:\\RG\\, D:\\ is <out>/cdrom with the CD
directory D:\\FILES\\. It holds:

  cdrom/FILES/FILES.BBS   a listing of exactly --lines lines in the usual styles: entry lines
                          "NAME.EXT  MM/DD/YY description", bar continuation lines
                          ("      | more text"), indented ones, long descriptions that need an
                          extended record, section headers, blank lines, lower-case names,
                          and a Ctrl-Z at the end
  cdrom/FILES/*           the listed files, most of them (--present), sparse files whose sizes
                          are realistic but take no disk; a few files the listing omits
  c/RG/DATA/CDGAMES.DIR   --records existing records: a share (--listed) of the listing's
                          names, in the padded form and some in the compact form, the rest
                          names the listing does not hold, in random order
  c/RG/DATA/EXTENDED.DAT  an extended record for every second existing record
  c/RG/LOGS/SYSOP.LOG     some earlier log lines
  c/RG/RENEGADE.DAT, c/RG/DATA/USERS.DAT, c/RG/DATA/FBASES.DAT, loftwick.cfg
  manifest.json           the command line, the drive map and what a run must add

Usage: gen_tree.py --lines 10000 --records 10000 --out DIR [--seed 1] [--present 0.95]
                   [--listed 0.5] [--compact 0.1]
"""
import argparse
import json
import os
import random
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))
from bbstree import EXTENDED_SIZE, area, bbs_config, entry, padded, user  # noqa: E402

AREA_NUMBER = 2
AREA_FILE = "CDGAMES"
LIST_PATH = "D:\\FILES\\FILES.BBS"
FIELDS_BEFORE_DESCRIPTION = 2
UPLOADER_NAME = "Sysop CD Loader"
# No text of the listing runs between these two lengths, so the generator knows which
# entries need an extended record without splitting a description itself: up to 40
# characters always fit the one description line, 100 and more never do.
SHORT_LIMIT = 40
LONG_MINIMUM = 100
OLD_TIME = 788_918_400  # 1 January 1995: the CD's files are old

WORDS = ("game arcade shooter puzzle utility disk editor text viewer archive player sound "
         "music graphics demo shareware freeware version update patch levels space adventure "
         "strategy board cards chess network modem terminal door bulletin board system "
         "files upload download fast small simple classic new improved registered fixes "
         "bugs support mouse vga ega cga color monochrome printer fonts scanner tools "
         "compression backup restore screen saver clock calendar database spreadsheet "
         "word processor manual docs source code pascal basic assembler compiler").split()
PREFIXES = ("A", "GM", "UTL", "SND", "DOOM", "VGA", "TX", "BBS", "NET", "PIX", "QK", "ZAP")
EXTENSIONS = ("ZIP",) * 10 + ("ARJ", "ARJ", "LZH", "EXE", "EXE", "TXT", "DOC", "")
DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def base36(number, width):
    text = ""
    for _ in range(width):
        number, digit = divmod(number, 36)
        text = DIGITS[digit] + text
    return text


def plain_name(rng, counter):
    """A unique 8.3 name: a prefix of letters and four base-36 digits that only this
    counter gives."""
    name = rng.choice(PREFIXES) + base36(counter, 4)
    extension = rng.choice(EXTENSIONS)
    return name + ("." + extension if extension else "")


def words(rng, length):
    """Words of the vocabulary joined by single blanks, at least `length` characters."""
    text = rng.choice(WORDS).capitalize()
    while len(text) < length:
        text += " " + rng.choice(WORDS)
    return text


def date_text(rng):
    return "%02d/%02d/%02d" % (rng.randint(1, 12), rng.randint(1, 28), rng.randint(88, 99))


def entry_lines(rng, shown_name):
    """The listing lines of one entry and whether its description needs an extended
    record."""
    head = shown_name.ljust(12) + " " + date_text(rng) + "  "
    style = rng.random()
    if style < 0.55:  # one short line
        text = words(rng, rng.randint(8, 30))[:SHORT_LIMIT].rstrip()
        return [head + text], False
    if style < 0.65:  # one long line
        return [head + words(rng, rng.randint(LONG_MINIMUM, 200))], True
    pieces = [words(rng, rng.randint(20, 44)) for _ in range(rng.randint(1, 4))]
    first = words(rng, rng.randint(20, 40))
    if len(first) + sum(len(p) + 1 for p in pieces) < LONG_MINIMUM:
        pieces[-1] += " " + words(rng, LONG_MINIMUM)
    if style < 0.85:  # bar continuation lines under the description
        continuations = [" " * 23 + "| " + p for p in pieces]
    else:  # indented continuation lines
        continuations = [" " * rng.choice((3, 5, 23)) + p for p in pieces]
    return [head + first] + continuations, True


class Listing:
    """The listing's lines and what its entries are."""

    def __init__(self, rng, line_limit, present_share):
        self.lines = []
        self.entries = []  # (plain name, file present, needs an extended record)
        counter = 0
        while len(self.lines) < line_limit:
            room = line_limit - len(self.lines)
            if counter % 250 == 249 and room > 3:  # a section header after a blank line
                self.lines += ["", "==== Section %d ====" % (counter // 250)]
            name = plain_name(rng, counter)
            counter += 1
            shown = name.lower() if rng.random() < 0.03 else name
            lines, long_text = entry_lines(rng, shown)
            if len(lines) > line_limit - len(self.lines):  # the text ends in one-line entries
                lines, long_text = [shown.ljust(12) + " " + date_text(rng) + "  Last"], False
            self.lines += lines
            self.entries.append((name, rng.random() < present_share, long_text))

    def text(self):
        return ("\r\n".join(self.lines) + "\r\n").encode("cp437") + b"\x1a"


def file_size(rng):
    return int(10 ** rng.uniform(2.3, 6.6))  # 200 bytes to 4 MB, most of them small


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def existing_records(rng, listing, records, listed_share, compact_share):
    """The .dir file's records and the listed names among them."""
    listed = [name for name, _, _ in listing.entries if rng.random() < listed_share]
    listed = listed[:records]
    others = [plain_name(rng, 1_000_000 + i) for i in range(records - len(listed))]
    names = [(n, True) for n in listed] + [(n, False) for n in others]
    rng.shuffle(names)
    extended_count = 0
    out = bytearray()
    for number, (name, _) in enumerate(names):
        stored = name if rng.random() < compact_share else padded(name)
        has_extended = number % 2 == 0
        out += entry(stored, description=words(rng, rng.randint(10, 45))[:45],
                     points=rng.randint(0, 50), downloads=rng.randint(0, 300),
                     last=rng.randint(1, 128), blocks=rng.randint(1, 30000), uploader=1,
                     uploader_name=rng.choice(("SYSOP", "Joe User", UPLOADER_NAME)),
                     date=date_text(rng), day=rng.randint(1000, 5000),
                     ext_index=extended_count if has_extended else -1,
                     tail=bytes(rng.randrange(256) for _ in range(10)))
        extended_count += has_extended
    return bytes(out), set(listed), extended_count


def extended_records(rng, count):
    templates = []
    for _ in range(16):
        record = bytearray(EXTENDED_SIZE)
        for line in range(4):
            text = words(rng, 30)[:50].encode("cp437")
            record[51 * line:51 * line + 1 + len(text)] = bytes([len(text)]) + text
        templates.append(bytes(record))
    return b"".join(templates[i % 16] for i in range(count))


def area_files(rng, directory, listing):
    os.makedirs(directory, exist_ok=True)
    extras = [plain_name(rng, 2_000_000 + i) for i in range(len(listing.entries) // 100)]
    for name in [n for n, present, _ in listing.entries if present] + extras:
        with open(os.path.join(directory, name), "wb") as f:
            f.truncate(file_size(rng))
    os.utime(directory, (OLD_TIME, OLD_TIME))


def sysop_log(rng):
    lines = []
    for day in range(200):
        lines.append(" ")
        lines.append("^3LOFTWICK Logon^5 [9:%02d am  Tue Apr %d, 1995]^4 (Keyboard)^3"
                     % (day % 60, 1 + day % 28))
        lines.append('   ^3Upload "%s" to CD-ROM Games (0k)' % plain_name(rng, 3_000_000 + day))
        lines.append("^4Read: ^30^4 / Time on: ^30")
    return ("\r\n".join(lines) + "\r\n").encode("cp437")


def build(args):
    rng = random.Random(args.seed)
    if os.path.exists(args.out):
        shutil.rmtree(args.out)
    listing = Listing(rng, args.lines, args.present)
    cd = os.path.join(args.out, "cdrom", "FILES")
    write(os.path.join(cd, "FILES.BBS"), listing.text())
    area_files(rng, cd, listing)

    data = os.path.join(args.out, "c", "RG", "DATA")
    dir_bytes, listed, extended_count = existing_records(rng, listing, args.records, args.listed,
                                                         args.compact)
    write(os.path.join(data, AREA_FILE + ".DIR"), dir_bytes)
    write(os.path.join(data, "EXTENDED.DAT"), extended_records(rng, extended_count))
    write(os.path.join(data, "USERS.DAT"),
          user("SYSOP") + user(UPLOADER_NAME) + user("Joe User"))
    write(os.path.join(data, "FBASES.DAT"),
          area("^1Uploads", "UPLOADS", "C:\\RG\\UPLOADS\\") +
          area("|09CD-ROM ^3Games", AREA_FILE, "D:\\FILES\\") +
          area("Docs", "DOCS", "C:\\RG\\DOCS\\"))
    write(os.path.join(args.out, "c", "RG", "RENEGADE.DAT"),
          bbs_config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\", use_points=1, kb_per_point=10))
    write(os.path.join(args.out, "c", "RG", "LOGS", "SYSOP.LOG"), sysop_log(rng))
    write(os.path.join(args.out, "loftwick.cfg"), b"C:\\RG\\\r\n1\r\n1\r\n")

    added = [(n, long_text) for n, present, long_text in listing.entries
             if present and n not in listed]
    manifest = {
        "lines": len(listing.lines),
        "entries": len(listing.entries),
        "present": sum(1 for _, present, _ in listing.entries if present),
        "listed_in_dir": len(listed),
        "records": args.records,
        "extended_records": extended_count,
        "expect_added": len(added),
        "expect_extended": sum(1 for _, long_text in added if long_text),
        "args": [LIST_PATH, str(AREA_NUMBER), str(FIELDS_BEFORE_DESCRIPTION)],
        "drives": "C={c};D={cd}",
        "listing": "cdrom/FILES/FILES.BBS",
        "area_directory": "cdrom/FILES",
        "dir_file": "c/RG/DATA/%s.DIR" % AREA_FILE,
        "extended_file": "c/RG/DATA/EXTENDED.DAT",
        "log_file": "c/RG/LOGS/SYSOP.LOG",
        "seed": args.seed,
    }
    with open(os.path.join(args.out, "manifest.json"), "w") as f:
        json.dump(manifest, f, indent=1)
    return manifest


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--lines", type=int, required=True)
    parser.add_argument("--records", type=int, required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--present", type=float, default=0.95)
    parser.add_argument("--listed", type=float, default=0.5)
    parser.add_argument("--compact", type=float, default=0.1)
    manifest = build(parser.parse_args())
    print(json.dumps({k: manifest[k] for k in ("lines", "entries", "present", "listed_in_dir",
                                               "records", "expect_added", "expect_extended")}))


if __name__ == "__main__":
    main()
