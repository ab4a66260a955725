"""Nothing is written where it does not belong: the real binary on real BBS trees whose files
lead out of the BBS's tree, each run checked for its exit code and for every file of the
tree, and of the outside, unchanged."""
import os
import stat
import subprocess
import time
import unittest

import disc_tree

from bbs_records import b_area, c_area
from bbstree import BINARY, Tree, area, bbs_config, inode_key, locks_held
from test_host_generations import LISTING, SIZES, HostTree

RUN = ("D:\\FILES\\FILES.BBS", "1", "2")


def tree_of(generation):
    """A board of the generation ("A", "B", "C") with the CD's files and their listing."""
    if generation == "A":
        tree = Tree(users=("SYSOP", "Jane Sysop"), cfg=b"C:\\RG\\\r\n1\r\n1\r\n")
    else:
        tree = HostTree(generation)
    for name, size in SIZES.items():
        tree.cd_file(name, size)
    tree.listing(LISTING)
    return tree


def snapshot(root):
    """Every file below `root` with its bytes; a symbolic link as where it leads, a FIFO or
    the like by its kind alone."""
    files = {}
    for directory, _, names in os.walk(root):
        for name in names:
            full = os.path.join(directory, name)
            if os.path.islink(full):
                files[os.path.relpath(full, root)] = "-> " + os.readlink(full)
            elif not os.path.isfile(full):
                files[os.path.relpath(full, root)] = "no regular file"
            else:
                with open(full, "rb") as f:
                    files[os.path.relpath(full, root)] = f.read()
    return files


def run_at_now(tree, *args):
    return tree.run_at_now(*args) if isinstance(tree, HostTree) else tree.run(*args)


class LinksOutOfTheTree(unittest.TestCase):
    """sysop.log and the long-description store, as the .dir file, are written through a
    symbolic link only when it leads to a regular file in the BBS's tree: any other link
    stops the run with runtime error 005 before anything is written."""

    CASES = [
        # generation, the BBS file that is a link
        ("A", "c/RG/LOGS/SYSOP.LOG"),
        ("B", "c/RG/LOGS/SYSOP.LOG"),
        ("C", "c/RG/LOGS/SYSOP.LOG"),
        ("A", "c/RG/DATA/EXTENDED.DAT"),
        ("B", "c/RG/DATA/EXTENDED.DAT"),
        ("C", "c/RG/DATA/GAMES.EXT"),
    ]

    def link_out(self, tree, name, target_text=b"root:x:0:0:root:/root:/bin/sh\n"):
        outside = tree.path("outside")
        os.makedirs(outside, exist_ok=True)
        target = os.path.join(outside, "passwd")
        with open(target, "wb") as f:
            f.write(target_text)
        if os.path.exists(tree.path(name)):
            os.remove(tree.path(name))
        os.symlink(target, tree.path(name))
        return target

    def test_a_link_out_of_the_tree_stops_the_run_with_nothing_written(self):
        for generation, name in self.CASES:
            with self.subTest(generation=generation, link=name):
                tree = tree_of(generation)
                self.addCleanup(tree.cleanup)
                # An empty store fits every generation's checks of its size.
                self.link_out(tree, name, b"root:x:0:0\n" if name.endswith(".LOG") else b"")
                before = snapshot(tree.root)
                code, out, err = run_at_now(tree, *RUN)
                self.assertEqual(code, 5, out[-300:] + err)
                self.assertIn("Runtime error 005", out)
                self.assertIn("is no regular file in the BBS's tree", err)
                self.assertEqual(snapshot(tree.root), before)

    def test_links_that_lead_nowhere_or_to_a_directory_are_refused_too(self):
        for kind in ("nowhere", "directory"):
            with self.subTest(kind=kind):
                tree = tree_of("A")
                self.addCleanup(tree.cleanup)
                log = tree.path("c/RG/LOGS/SYSOP.LOG")
                os.remove(log)
                target = tree.path("c/RG/LOGS/OLD" if kind == "nowhere" else "c/RG/LOGS")
                os.symlink(target, log)
                before = snapshot(tree.root)
                code, out, err = run_at_now(tree, *RUN)
                self.assertEqual(code, 5, out[-300:] + err)
                self.assertEqual(snapshot(tree.root), before)

    def test_a_link_to_a_regular_file_inside_the_tree_is_written_through(self):
        tree = tree_of("A")
        self.addCleanup(tree.cleanup)
        tree.write("c/RG/LOGS/REAL.LOG", b"")
        os.remove(tree.path("c/RG/LOGS/SYSOP.LOG"))
        os.symlink("REAL.LOG", tree.path("c/RG/LOGS/SYSOP.LOG"))
        code, out, err = run_at_now(tree, *RUN)
        self.assertEqual(code, 0, out[-300:] + err)
        self.assertIn(b"Upload \"GAME.ZIP\"", tree.read("c/RG/LOGS/REAL.LOG"))
        self.assertTrue(os.path.islink(tree.path("c/RG/LOGS/SYSOP.LOG")))


class DotDotAtADrivesRoot(unittest.TestCase):
    """As under DOS, ".." at a drive's root is the root: a DataPath or AreaPath that climbs
    above it stays in the directory LOFTWICK_DRIVES gives the drive."""

    def test_a_data_path_above_the_root_is_the_drives_own(self):
        tree = Tree()
        self.addCleanup(tree.cleanup)
        tree.write("c/RG/RENEGADE.DAT", bbs_config("C:\\..\\OUT\\", "C:\\RG\\LOGS\\"))
        for place in ("OUT", "c/OUT"):  # above drive C's directory, and inside it
            tree.write(place + "/USERS.DAT", tree.read("c/RG/DATA/USERS.DAT"))
            tree.write(place + "/FBASES.DAT", tree.read("c/RG/DATA/FBASES.DAT"))
        tree.cd_file("GAME.ZIP", 500)
        tree.listing(["GAME.ZIP 01/12/94 A game"])
        code, out, err = tree.run("D:\\FILES\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, out[-300:] + err)
        self.assertEqual(sorted(os.listdir(tree.path("OUT"))), ["FBASES.DAT", "USERS.DAT"])
        self.assertEqual(len(tree.read("c/OUT/GAMES.DIR")), 146)

    def test_an_area_path_above_the_root_enters_nothing_from_outside_the_drive(self):
        tree = Tree(areas=[("Games", "GAMES", "D:\\..\\ESC\\")])
        self.addCleanup(tree.cleanup)
        tree.write("ESC/GAME.ZIP", b"x" * 500)  # above drive D's directory
        tree.write("ESC/FILES.BBS", b"GAME.ZIP 01/12/94 A game\r\n")
        tree.write("cdrom/ESC/FILES.BBS", b"GAME.ZIP 01/12/94 A game\r\n")
        code, out, err = tree.run("D:\\ESC\\FILES.BBS", "1", "2")
        self.assertEqual(code, 0, out[-300:] + err)
        self.assertEqual(tree.read("c/RG/DATA/GAMES.DIR"), b"")
        self.assertNotIn(b"GAME.ZIP", tree.read("c/RG/LOGS/SYSOP.LOG"))


class AreaFileNames(unittest.TestCase):
    """An AreaFileName that is no plain name of 1 to 8 characters is refused on every
    generation with exit code 40 before anything is written: no .dir file is made above
    the data directory or under a name of bytes the host never writes."""

    def check_refused(self, tree, name, fault="is not a plain name"):
        before = snapshot(tree.root)
        code, out, err = run_at_now(tree, *RUN)
        self.assertEqual(code, 40, out[-300:] + err)
        self.assertIn("nothing was written", out.replace("\n", ""))  # as the screen wraps it
        lines = [line for line in err.splitlines() if "AreaFileName" in line]
        self.assertEqual(len(lines), 1, err)
        self.assertTrue(lines[0].startswith("loftwick: "), lines[0])
        self.assertIn(fault, lines[0])
        # the line ends with what a name must be: the records' sizes are not the fault
        self.assertTrue(lines[0].endswith("a plain DOS name of 1 to 8 characters, with no "
                                          "extension, path, drive or device"), lines[0])
        self.assertNotIn("bytes", lines[0])
        self.assertEqual(snapshot(tree.root), before, name)
        self.assertEqual(sorted(os.listdir(tree.root)), ["c", "cdrom", "loftwick.cfg"])

    def test_a_dos_devices_name_is_refused_as_such(self):
        for generation in ("A", "C"):
            with self.subTest(generation=generation):
                tree = tree_of(generation)
                self.addCleanup(tree.cleanup)
                record = (area("Games", "CON", "D:\\FILES\\") if generation == "A" else
                          c_area("Games", "CON", "D:\\FILES\\"))
                tree.write("c/RG/DATA/FBASES.DAT", record)
                self.check_refused(tree, "CON", '"CON" is a DOS device\'s name')

    def test_a_file_name_that_climbs_up_is_refused(self):
        climbing = "..\\..\\..\\PWN"
        for generation in ("A", "B"):
            with self.subTest(generation=generation):
                tree = tree_of(generation)
                self.addCleanup(tree.cleanup)
                record = (area("Games", climbing, "D:\\FILES\\") if generation == "A" else
                          b_area("Games", climbing, "D:\\FILES\\"))
                tree.write("c/RG/DATA/FBASES.DAT", record)
                self.check_refused(tree, climbing)

    def test_a_first_generation_name_of_255_bytes_is_refused(self):
        tree = tree_of("A")
        self.addCleanup(tree.cleanup)
        record = bytearray(area("Games", "GAMES", "D:\\FILES\\"))
        record[41:54] = bytes([255]) + b"\xff" * 12
        tree.write("c/RG/DATA/FBASES.DAT", bytes(record))
        self.check_refused(tree, "255")


class ReportTargets(unittest.TestCase):
    """--report never replaces a file the run reads or writes, nor anything that is not a
    regular file: exit code 64, and no file of the tree changed."""

    FILES_OF_THE_RUN = ["c/RG/DATA/GAMES.DIR", "c/RG/LOGS/SYSOP.LOG", "c/RG/RENEGADE.DAT",
                        "c/RG/DATA/FBASES.DAT", "c/RG/DATA/USERS.DAT", "c/RG/DATA/EXTENDED.DAT",
                        "loftwick.cfg", "cdrom/FILES/FILES.BBS", "cdrom/FILES/GAME.ZIP"]

    def make_tree(self, generation="A"):
        tree = tree_of(generation)
        self.addCleanup(tree.cleanup)
        tree.write("c/RG/DATA/GAMES.DIR", b"")
        tree.write("c/RG/DATA/EXTENDED.DAT", b"")
        return tree

    def check_refused(self, tree, report, *options):
        before = snapshot(tree.root)
        code, out, err = run_at_now(tree, *options, "--report", report, *RUN)
        self.assertEqual(code, 64, out[-300:] + err)
        self.assertEqual(snapshot(tree.root), before, report)
        self.assertIn("--report " + report, err)
        return err

    def test_a_file_of_the_run_is_never_replaced(self):
        for dry_run in ((), ("--dry-run",)):
            for name in self.FILES_OF_THE_RUN:
                with self.subTest(file=name, options=dry_run):
                    tree = self.make_tree()
                    err = self.check_refused(tree, name, *dry_run)
                    self.assertTrue("which this run reads or writes" in err or
                                    "whose files this run reads" in err, err)

    def test_other_spellings_of_a_file_of_the_run_are_refused_too(self):
        tree = self.make_tree()
        os.link(tree.path("c/RG/LOGS/SYSOP.LOG"), tree.path("log-hard-link"))
        os.symlink("c/RG/DATA", tree.path("data-link"))
        for report in ("./c/RG/../RG/DATA/GAMES.DIR", tree.path("c/RG/DATA/GAMES.DIR"),
                       "log-hard-link", "data-link/GAMES.DIR", "c/rg/data/games.dir"):
            with self.subTest(report=report):
                if report == "c/rg/data/games.dir":
                    continue  # a name of another case is another file on this machine
                self.check_refused(tree, report)

    def test_a_dir_file_not_there_yet_is_refused_by_where_it_would_be_made(self):
        tree = self.make_tree()
        os.remove(tree.path("c/RG/DATA/GAMES.DIR"))
        self.check_refused(tree, "c/RG/DATA/GAMES.DIR")
        self.assertFalse(tree.exists("c/RG/DATA/GAMES.DIR"))

    def test_the_third_generations_ext_store_is_refused(self):
        tree = self.make_tree("C")
        tree.write("c/RG/DATA/GAMES.EXT", b"")
        self.check_refused(tree, "c/RG/DATA/GAMES.EXT")

    def test_what_is_no_regular_file_is_never_replaced(self):
        tree = self.make_tree()
        os.mkfifo(tree.path("fifo"))
        os.symlink("outside.json", tree.path("link.json"))
        for report in ("/dev/null", "fifo", "link.json", "c/RG"):
            with self.subTest(report=report):
                err = self.check_refused(tree, report)
                self.assertIn("cannot replace", err)
        self.assertTrue(os.path.islink(tree.path("link.json")))

    def test_a_whole_discs_listings_and_host_files_are_never_replaced(self):
        # An area's .dir file, or the long-description store, of an area after the first:
        # refused before the first area is entered.
        for report in ("cdrom/DIR05/FILES.BBS", "cdrom/DIR07/NEW.JSON", "c/RG/LOGS/SYSOP.LOG",
                       "c/RG/DATA/AREA02.DIR", "c/RG/DATA/EXTENDED.DAT"):
            with self.subTest(report=report):
                tree = disc_tree.build()
                self.addCleanup(tree.cleanup)
                before = snapshot(tree.root)
                code, out, err = tree.run("--report", report, "--cd", "D:\\", "2")
                self.assertEqual(code, 64, out[-300:] + err)
                self.assertEqual(snapshot(tree.root), before)

    def test_a_report_elsewhere_is_written(self):
        tree = self.make_tree()
        code, out, err = run_at_now(tree, "--report", "run.json", *RUN)
        self.assertEqual(code, 0, out[-300:] + err)
        self.assertTrue(tree.exists("run.json"))
        self.assertEqual(len(tree.read("c/RG/DATA/GAMES.DIR")), 3 * 146)


NOBODY = 65534


def lock_beside(tree, dir_file):
    """The area lock's place beside the .dir file: named by its device and inode, folded
    together as LOFTWICK folds them."""
    info = os.stat(tree.path(dir_file))
    mask = (1 << 64) - 1
    identity = (info.st_ino ^ ((info.st_dev * 0x9E3779B97F4A7C15) & mask)) & mask
    return os.path.join(os.path.dirname(dir_file), ".loftwick-area-%016x.lock" % identity)


class TheAreaLock(unittest.TestCase):
    """The area lock never fails open and no other user of the machine can hold it or plant
    something in its place: it is a file beside the .dir file, which only those who may
    write there can make, open to the .dir file's owner alone."""

    def make_tree(self):
        tree = tree_of("A")
        self.addCleanup(tree.cleanup)
        tree.write("c/RG/DATA/GAMES.DIR", b"")
        return tree

    @unittest.skipUnless(os.geteuid() == 0, "another user is needed: run as root")
    def test_another_user_cannot_open_the_lock_a_run_holds(self):
        tree = self.make_tree()
        for directory, _, _ in os.walk(tree.root):  # every user may look into the tree
            os.chmod(directory, 0o755)
        tree.env["LOFTWICK_PAUSE_MS"] = "60000"  # the run sits at its first missing file
        run = subprocess.Popen([BINARY, *RUN], cwd=tree.root, env=tree.env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: run.poll() is None and run.kill())
        deadline = time.monotonic() + 20
        while not locks_held(run.pid) and time.monotonic() < deadline:
            time.sleep(0.01)
        held = locks_held(run.pid)
        self.assertEqual(len(held), 1)
        lock = tree.path(lock_beside(tree, "c/RG/DATA/GAMES.DIR"))
        candidates = [lock] + [os.path.join("/run/lock", n) for n in os.listdir("/run/lock")]
        places = [p for p in candidates if os.path.isfile(p) and inode_key(p) == held[0]]
        self.assertEqual(places, [lock])
        opened = subprocess.run(
            ["python3", "-c", "import os, sys; os.open(sys.argv[1], os.O_RDONLY)", places[0]],
            preexec_fn=lambda: os.setuid(NOBODY), capture_output=True)
        self.assertNotEqual(opened.returncode, 0, "another user opened the lock")
        self.assertIn(b"PermissionError", opened.stderr)
        self.assertEqual(stat.S_IMODE(os.stat(places[0]).st_mode), 0o600)

    def test_what_stands_at_the_locks_place_and_cannot_be_trusted_enters_nothing(self):
        plants = {
            "a directory": lambda path: os.mkdir(path),
            "a symbolic link": lambda path: os.symlink("/dev/null", path),
            "a FIFO": lambda path: os.mkfifo(path),
        }
        if os.geteuid() == 0:
            plants["user 65534"] = lambda path: (open(path, "w").close(),
                                                 os.chown(path, NOBODY, NOBODY))
        for cause, plant in plants.items():
            with self.subTest(cause=cause):
                tree = self.make_tree()
                lock = tree.path(lock_beside(tree, "c/RG/DATA/GAMES.DIR"))
                plant(lock)
                before = snapshot(tree.root)
                code, out, err = run_at_now(tree, *RUN)
                self.assertEqual(code, 41, out[-300:] + err)
                self.assertEqual(snapshot(tree.root), before)
                lines = [line for line in err.splitlines() if "cannot be taken safely" in line]
                self.assertEqual(len(lines), 1, err)
                self.assertIn(lock, lines[0])
                self.assertIn(cause, lines[0])
                self.assertIn("nothing was entered (exit code 41)", lines[0])

    def test_a_scan_of_an_area_whose_dir_file_is_in_its_directory_passes_the_lock_by(self):
        tree = HostTree("C", areas=[("Games", "GAMES", "D:\\FILES\\")])
        self.addCleanup(tree.cleanup)
        tree.write("c/RG/DATA/FBASES.DAT", c_area("Games", "GAMES", "D:\\FILES\\", flags=0x04))
        tree.cd_file("GAME.ZIP", 500)
        for run in range(2):
            code, out, err = tree.run_at_now("--scan", "1")
            self.assertEqual(code, 0, out[-300:] + err)
        self.assertTrue(tree.exists(lock_beside(tree, "cdrom/FILES/GAMES.DIR")))
        self.assertEqual(len(tree.read("cdrom/FILES/GAMES.DIR")), 124)
        self.assertIn("0 names not 8.3 passed over", out)


if __name__ == "__main__":
    unittest.main()
