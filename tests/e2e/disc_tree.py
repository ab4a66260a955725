"""A BBS with a whole CD on drive D:: 30 directories, 25 file areas, of which some lie
elsewhere (on C:), some have no listing, one has its listing in lower case, one lies two
levels down and one is written in lower case in fbases.dat. Every listing names files that
are there, one that is not, one already in the area's .dir file, and one whose description
needs extended.dat, which holds records of its own already."""
import os
import shutil

from bbstree import Tree, entry, extended, padded

DIRECTORIES = ["DIR%02d" % n for n in range(1, 31)]
ELSEWHERE = {3, 11, 19}          # areas on C:\RG\FILES\
WITHOUT_LISTING = {6, 9, 14, 22}  # areas on the CD whose directory has no FILES.BBS
LOWER_CASE_LISTING = 8           # its listing is files.bbs
NESTED = 17                      # D:\DIR05\SUB\
LOWER_CASE_PATH = 13             # d:\dir13\ in fbases.dat

LONG = ("a description long enough to need extended.dat, since it goes on well past the "
        "forty-seven characters of the record's own line")


def area_path(number):
    if number in ELSEWHERE:
        return "C:\\RG\\FILES\\AREA%02d\\" % number
    if number == NESTED:
        return "D:\\DIR05\\SUB\\"
    if number == LOWER_CASE_PATH:
        return "d:\\dir%02d\\" % number
    return "D:\\DIR%02d\\" % number


def native_area_dir(tree, number):
    path = area_path(number)
    drive, rest = path[0].upper(), path[3:].replace("\\", "/")
    base = tree.c if drive == "C" else tree.cd
    return os.path.join(base, rest.upper())


def areas():
    return [("Area %d" % n, "AREA%02d" % n, area_path(n)) for n in range(1, 26)]


def listing_name(number):
    return "files.bbs" if number == LOWER_CASE_LISTING else "FILES.BBS"


def build():
    tree = Tree(areas=areas())
    for name in DIRECTORIES:
        os.makedirs(os.path.join(tree.cd, name), exist_ok=True)
    tree.write("c/RG/DATA/EXTENDED.DAT", extended(["old one"]) + extended(["old two"]))
    for number in range(1, 26):
        directory = native_area_dir(tree, number)
        os.makedirs(directory, exist_ok=True)
        names = ["A%02d.ZIP" % number, "B%02d.ZIP" % number, "L%02d.ZIP" % number,
                 "OLD%02d.ZIP" % number]
        for k, name in enumerate(names):
            with open(os.path.join(directory, name), "wb") as f:
                f.write(bytes([65 + k]) * (1000 * number + 37 * k))
        tree.write(os.path.relpath(os.path.join(tree.c, "RG", "DATA", "AREA%02d.DIR" % number),
                                   tree.root),
                   entry(padded(names[3]), "already listed"))
        if number in WITHOUT_LISTING:
            continue
        lines = ["%s 01/0%d/94 first file of area %d" % (names[0], number % 9 + 1, number),
                 "   | with a continuation line",
                 "%s 02/02/94 second file" % names[1],
                 "NOPE%02d.ZIP 03/03/94 not on the disc" % number,
                 "%s 04/04/94 %s" % (names[2], LONG),
                 "%s 05/05/94 listed before" % names[3]]
        with open(os.path.join(directory, listing_name(number)), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode("cp437"))
    return tree


def targets():
    """The areas a --cd D:\\ run takes, in area order, with their listing's DOS path."""
    found = []
    for number in range(1, 26):
        if number in ELSEWHERE:
            continue
        listing = None if number in WITHOUT_LISTING else area_path(number) + "FILES.BBS"
        found.append((number, listing))
    return found


def copy(tree):
    """A second tree with the same files, for the single runs to compare with."""
    twin = Tree(areas=areas())
    shutil.rmtree(twin.root)
    shutil.copytree(tree.root, twin.root, symlinks=True)
    twin.env = dict(tree.env)
    twin.env["LOFTWICK_DRIVES"] = tree.env["LOFTWICK_DRIVES"].replace(tree.root, twin.root)
    twin.c = tree.c.replace(tree.root, twin.root)
    twin.cd = tree.cd.replace(tree.root, twin.root)
    return twin


def files_of(tree):
    """Every file under C:\\ (the BBS) and D:\\ (the disc), by relative path, with its bytes;
    not LOFTWICK's area locks."""
    result = {}
    for top in (tree.c, tree.cd):
        for directory, _, names in os.walk(top):
            for name in names:
                if name.startswith(".loftwick-area-"):
                    continue  # LOFTWICK's area lock, named by the .dir file's inode
                full = os.path.join(directory, name)
                with open(full, "rb") as f:
                    result[os.path.relpath(full, tree.root)] = f.read()
    return result
