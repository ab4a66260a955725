"""Broken and hostile input for the real binary: listings of every kind of damage, names
that try to leave the area's directory or name a device, host records whose length bytes
claim more than their fields hold, host files empty, short or of another size, and area
names full of colour codes and escape sequences. Every run must end on its own (no crash,
no hang, no sanitizer report) with its exit code or a failure report, put no control
sequence into the transcript, and keep every record that was there."""
import os
import random
import re
import unittest

from reliability_support import (DIR, ENTRY_SIZE, EXTENDED, LISTING, LOG, Checks, Tree, area,
                                 bbs_config, entry, file_names, padded, run, user)

GAME = padded("GAME.ZIP")
TOOL = padded("TOOL.ZIP")


def garbage(size, seed):
    """Bytes of every value but Ctrl-Z, which would end the text before what follows."""
    rng = random.Random(seed)
    return bytes(b for b in (rng.randrange(256) for _ in range(size)) if b != 26)


class HostileRun(Checks, unittest.TestCase):
    """A tree with GAME.ZIP and TOOL.ZIP on the CD and one record already in the area."""

    def make_tree(self, **kwargs):
        tree = Tree(**kwargs)
        self.addCleanup(tree.cleanup)
        tree.cd_file("GAME.ZIP", 5000)
        tree.cd_file("TOOL.ZIP", 300)
        self.old = entry(padded("OLD.ZIP"), "there before", tail=b"T" * 10)
        tree.write(DIR, self.old)
        return tree

    def run_checked(self, tree, *args, allowed=(0,), stdin=b""):
        log_before = tree.read(LOG)
        code, out, err = run(tree, *args, stdin=stdin)
        self.assert_ended_cleanly(code, out, err, allowed)
        self.assert_transcript_clean(out)
        self.assert_append_only(self.old, tree.read(DIR), ENTRY_SIZE, ".dir file")
        self.assertTrue(tree.read(LOG).startswith(log_before), "sysop.log was rewritten")
        return code, out

    def added(self, tree):
        return file_names(tree.read(DIR))[1:]


class HostileListings(HostileRun):
    CASES = [
        # (what, listing bytes, names added)
        ("NUL bytes in names and text",
         b"\x00GAME.ZIP 01/01/94 a\r\nTOOL.ZIP 01/01/94 ok\x00there\r\n\x00\x00\r\n", [TOOL]),
        ("escape sequences around and in the entries",
         b"\x1b[2J\x1b]0;title\x07 junk\r\nGAME.ZIP 01/01/94 \x1b[31mred\x1b[0m\x9b1m\r\n"
         b"   | \x1b[5mblink\x1bc\r\nTOOL.ZIP\x1b[H 01/01/94 x\r\n", [GAME]),
        ("a line of 1 MB, then an entry",
         b"GAME.ZIP 01/01/94 " + b"x" * (1 << 20) + b"\r\nTOOL.ZIP 01/01/94 after it\r\n",
         [GAME, TOOL]),
        ("a continuation line of 1 MB",
         b"GAME.ZIP 01/01/94 a\r\n | " + b"word " * 200000 + b"\r\nTOOL.ZIP 01/01/94 b\r\n",
         [GAME, TOOL]),
        ("binary garbage, then an entry",
         garbage(65536, 1) + b"\r\nTOOL.ZIP 01/01/94 after garbage\r\n", None),
        ("no CR anywhere: LF ends the lines",
         b"GAME.ZIP 01/01/94 one\nTOOL.ZIP 01/01/94 two\n", [GAME, TOOL]),
        ("LFs only: a hundred thousand empty lines", b"\n" * 100000, []),
        ("only Ctrl-Z", b"\x1a", []),
        ("Ctrl-Z many times", b"\x1a" * 5000, []),
        ("Ctrl-Z hides the rest", b"GAME.ZIP 01/01/94 a\r\n\x1aTOOL.ZIP 01/01/94 b\r\n", [GAME]),
        ("empty", b"", []),
        ("CRs only: a hundred thousand empty lines", b"\r" * 100000, []),
        ("blank lines and bars only", b"   \r\n|\r\n | \r\n||||\r\n \r\n", []),
        ("every byte value once per line",
         b"".join(bytes([b]) + b" 01/01/94 x\r\n" for b in range(256) if b not in (10, 13, 26)), []),
        ("an entry line of exactly 255 characters and a long continuation",
         b"GAME.ZIP " + b"d" * 246 + b"\r\n |" + b"e" * 300 + b"\r\nTOOL.ZIP 1 2\r\n",
         [GAME, TOOL]),
    ]

    def test_every_damaged_listing_is_walked_to_its_end(self):
        for what, listing, added in self.CASES:
            with self.subTest(what):
                tree = self.make_tree()
                tree.listing(listing)
                self.run_checked(tree, LISTING, "1", "2")
                if added is not None:
                    self.assertEqual(self.added(tree), added)

    def test_binary_garbage_of_every_seed_never_hurts(self):
        for seed in range(2, 12):
            with self.subTest(seed=seed):
                tree = self.make_tree()
                tree.listing(garbage(8192, seed) + bytes([seed % 256]) * 300)
                self.run_checked(tree, LISTING, "1", str(seed % 4 + 1))

    def test_sample_line_and_prompts_with_garbage(self):
        # The explanation screen shows the listing's first line: escape bytes and all.
        tree = self.make_tree()
        tree.listing(b"\x1b[31m\x1b]2;x\x07GAME.ZIP\x00\x08\x08\x7f 01/01/94 a\r\n")
        code, out = self.run_checked(tree, stdin=LISTING.encode() + b"\n2\n1\n", allowed=(255,))
        self.assertIn("If the above line looked like this:", out.decode())


class HostileNames(HostileRun):
    # Listed names that are no file of the area's directory: other directories, the
    # parent, wildcards, drives and DOS devices. None of them may be added or opened.
    NAMES = [
        "..\\..\\c\\RG\\DATA\\USERS.DAT", "..\\FILES\\GAME.ZIP", "../FILES/GAME.ZIP",
        "/etc/passwd", "C:\\RG\\RENEGADE.DAT", "D:GAME.ZIP", "D:\\FILES\\GAME.ZIP", "..", ".",
        "*.*", "*.ZIP", "GAME.Z?P", "????????.???", "CON", "NUL", "PRN", "AUX", "COM1", "LPT1",
        "CLOCK$", "CON.ZIP", "nul.txt", "Aux.Dat", "LONGFILENAME.ZIP", "GAME.ZIPX", "GAME..ZIP",
        "GAME.ZIP.", "GAME.ZIP\\", "FILES\\", "\\\\server\\share\\GAME.ZIP",
    ]

    def test_names_outside_the_area_or_of_devices_are_never_added(self):
        tree = self.make_tree()
        for name in ("CON", "NUL.ZIP", "AUX.TXT", "COM1", "LONGFILENAME.ZIP"):
            tree.cd_file(name, 100)  # real files that DOS could not hold
        tree.write("cdrom/GAME.ZIP", b"one directory up")
        lines = [f"{name} 01/01/94 hostile name".encode() for name in self.NAMES]
        lines.append(b"GAME.ZIP 01/01/94 the only real entry")
        tree.listing(b"\r\n".join(lines) + b"\r\n")
        _, out = self.run_checked(tree, LISTING, "1", "2")
        self.assertEqual(self.added(tree), [GAME])
        self.assertEqual(tree.read("c/RG/DATA/USERS.DAT"), user("SYSOP"))
        self.assertIn("does not exist in", out.decode())

    def test_links_out_of_the_area_are_missing_and_named(self):
        """A symbolic link in the area's directory that leads out of it would have the BBS
        offer what it points to for download: it counts as missing, with a line on
        standard error. Links that stay inside are followed."""
        tree = self.make_tree()
        os.symlink("/etc/passwd", tree.path("cdrom/FILES/PASSWD.TXT"))
        os.symlink("../../c/RG/DATA/USERS.DAT", tree.path("cdrom/FILES/USERS.DAT"))
        os.symlink("GAME.ZIP", tree.path("cdrom/FILES/SAME.ZIP"))
        tree.listing(["PASSWD.TXT 01/01/94 the machine's users", "USERS.DAT 01/01/94 the BBS's",
                      "SAME.ZIP 01/01/94 a link beside its file"])
        code, out, err = run(tree, LISTING, "1", "2")
        self.assert_ended_cleanly(code, out, err)
        self.assertEqual(self.added(tree), [padded("SAME.ZIP")])
        record = tree.read(DIR)[-ENTRY_SIZE:]
        self.assertEqual((record[78], int.from_bytes(record[79:81], "little")),
                         (5000 % 128, 5000 // 128), "not the size of the file it points to")
        lines = out.decode().splitlines()
        self.assertIn("PASSWD.TXT does not exist in D:\\FILES\\", lines)
        self.assertIn("USERS.DAT does not exist in D:\\FILES\\", lines)
        refused = [line for line in err.splitlines() if "symbolic link" in line]
        self.assertEqual(len(refused), 2, err)
        self.assertIn("PASSWD.TXT", refused[0] + refused[1])
        self.assertIn("/etc/passwd, outside the area's directory: taken as missing",
                      refused[0] + refused[1])


    def test_record_files_linked_out_of_the_bbs_tree_are_refused(self):
        """A .dir file or extended.dat that is a symbolic link is written through only when
        it leads to a regular file in the BBS's tree (drive C:); elsewhere it is error 5
        and the file it leads to is left as it was."""
        long_text = "a description long enough to need a record of extended.dat " * 3
        for name in (DIR, EXTENDED):
            with self.subTest(name):
                tree = self.make_tree()
                tree.listing([f"GAME.ZIP 01/01/94 {long_text}"])
                outside = tree.path("elsewhere.dat")  # beside the BBS's drive, not in it
                with open(outside, "wb") as f:
                    f.write(self.old)
                if tree.exists(name):
                    os.remove(tree.path(name))
                os.symlink(outside, tree.path(name))
                code, out, err = run(tree, LISTING, "1", "2")
                self.assert_ended_cleanly(code, out, err, (5,))
                self.assertIn("no regular file in the BBS's tree", err)
                with open(outside, "rb") as f:
                    self.assertEqual(f.read(), self.old)
        # Inside the tree a link is followed: the records land in the file it leads to.
        tree = self.make_tree()
        tree.listing(["GAME.ZIP 01/01/94 a"])
        tree.write("c/BACKUP/GAMES.DIR", self.old)
        os.remove(tree.path(DIR))
        os.symlink("../../BACKUP/GAMES.DIR", tree.path(DIR))
        self.run_checked(tree, LISTING, "1", "2")
        self.assertEqual(file_names(tree.read("c/BACKUP/GAMES.DIR"))[1:], [GAME])


class DamagedHostFiles(HostileRun):
    """Host files of the wrong size, and length bytes larger than their fields."""

    @staticmethod
    def long_lengths(record, *offsets):
        record = bytearray(record)
        for offset in offsets:
            record[offset] = 255
        return bytes(record)

    def cases(self):
        config = bbs_config("C:\\RG\\DATA\\", "C:\\RG\\LOGS\\")
        games = area("Games", "GAMES", "D:\\FILES\\")
        return [
            # (what, file, bytes, exit codes allowed, names added or None)
            # A renegade.dat of a size no Renegade build leaves is refused (exit code 40).
            ("renegade.dat empty", "c/RG/RENEGADE.DAT", b"", (40,), []),
            ("renegade.dat short", "c/RG/RENEGADE.DAT", config[:9470], (40,), []),
            ("renegade.dat of two records", "c/RG/RENEGADE.DAT", config * 2, (40,), []),
            ("renegade.dat with a partial record", "c/RG/RENEGADE.DAT", config + b"x" * 99, (40,),
             []),
            # A path that runs past its field is refused (exit code 40); LogsPath's field
            # holds 255 characters.
            ("renegade.dat DataPath of 255", "c/RG/RENEGADE.DAT", self.long_lengths(config, 0),
             (40,), []),
            ("renegade.dat LogsPath of 255", "c/RG/RENEGADE.DAT", self.long_lengths(config, 123),
             (2, 3, 5), []),
            ("renegade.dat all 0xFF", "c/RG/RENEGADE.DAT", b"\xff" * 9471, (40,), []),
            # A users.dat or fbases.dat that is not a whole number of records, or holds no
            # user, is refused (exit code 40).
            ("users.dat empty", "c/RG/DATA/USERS.DAT", b"", (40,), []),
            ("users.dat short", "c/RG/DATA/USERS.DAT", user("SYSOP")[:1000], (40,), []),
            ("users.dat of another size", "c/RG/DATA/USERS.DAT", user("SYSOP") + b"z" * 700,
             (40,), []),
            ("users.dat UserName of 255", "c/RG/DATA/USERS.DAT",
             self.long_lengths(user("S" * 200), 0), (0,), [GAME]),
            ("fbases.dat empty", "c/RG/DATA/FBASES.DAT", b"", (100,), []),
            ("fbases.dat short", "c/RG/DATA/FBASES.DAT", games[:200], (100,), []),
            ("fbases.dat of another size", "c/RG/DATA/FBASES.DAT", games + b"q" * 100, (40,),
             []),
            ("fbases.dat all lengths 255", "c/RG/DATA/FBASES.DAT",
             self.long_lengths(games, 0, 41, 54), (0, 2, 3, 5, 40), None),
            ("fbases.dat AreaPath of 255 running past the record", "c/RG/DATA/FBASES.DAT",
             self.long_lengths(games, 54), (40,), []),
            # An AreaFileName that is no plain name is refused (exit code 40).
            ("fbases.dat all 0xFF", "c/RG/DATA/FBASES.DAT", b"\xff" * 237, (0, 2, 3, 5, 40),
             None),
        ]

    def test_each_damaged_file_gives_a_clean_end(self):
        for what, path, data, allowed, added in self.cases():
            with self.subTest(what):
                tree = self.make_tree()
                tree.listing([b"GAME.ZIP 01/01/94 a game".decode()])
                tree.write(path, data)
                self.run_checked(tree, LISTING, "1", "2", allowed=allowed)
                if added is not None:
                    self.assertEqual(self.added(tree), added)

    def test_dir_records_with_long_length_bytes_are_read_within_their_fields(self):
        tree = self.make_tree()
        # A record whose every string claims 255 characters, and one of only 0xFF bytes:
        # refused (exit code 40), the .dir file as it was.
        broken = self.long_lengths(entry(padded("GAME.ZIP"), "d"), 0, 13, 83, 120)
        self.old = self.old + broken + b"\xff" * ENTRY_SIZE
        tree.write(DIR, self.old)
        tree.listing(["GAME.ZIP 01/01/94 a", "TOOL.ZIP 01/01/94 b"])
        self.run_checked(tree, LISTING, "1", "2", allowed=(40,))
        self.assertEqual(tree.read(DIR), self.old)


class HostileAreaNames(HostileRun):
    NAMES = [
        "|09|10|11|12|13|14|15|01|02|03|04|05|06",
        "^1^2^3^4^5^6^7^8^9^0^1^2^3^4^5^6^7^8^9^0",
        "||||||||||||||||||||||||||||||||||||||||",
        "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^",
        "Games|",
        "Games^",
        "\x1b[2J\x1b[31mRed\x1b]0;x\x07",
        "|0\x1b[^\x1b|1",
        'Games\r\n   ^3Upload "FAKE.ZIP" to Games (9k)\r\n',
    ]

    def test_colour_codes_and_escapes_never_reach_the_screen_or_the_log(self):
        for name in self.NAMES:
            with self.subTest(name=name):
                tree = self.make_tree(areas=[(name, "GAMES", "D:\\FILES\\"),
                                             (name[::-1], "OTHER", "D:\\FILES\\")])
                tree.listing(["GAME.ZIP 01/01/94 a"])
                self.run_checked(tree, LISTING, "1", "2")
                self.assertEqual(self.added(tree), [GAME])
                log = tree.read(LOG)
                upload_line = log[log.index(b"Upload"):].split(b"\r\n")[0]
                area_text = upload_line[upload_line.index(b" to ") + 4:upload_line.rindex(b" (")]
                self.assertNotIn(b"|", area_text)
                self.assertNotIn(b"^", area_text)
                # No control byte of the name reaches the log: one upload line, no escape.
                lines = log.split(b"\r\n")
                self.assertEqual(len([line for line in lines if b"Upload" in line]), 1, log)
                self.assertIsNone(re.search(rb"[\x00-\x09\x0b\x0c\x0e-\x1f]", log), log)

    def test_the_area_list_shows_hostile_names_as_glyphs(self):
        tree = self.make_tree(areas=[(n, f"AREA{i}", "D:\\FILES\\")
                                     for i, n in enumerate(self.NAMES)])
        tree.listing(["GAME.ZIP 01/01/94 a"])
        # Fixed listing, the picker shown: area 1, then the key wait meets the end of input.
        code, out = self.run_checked(tree, LISTING, "0", "2", stdin=b"\n1\n", allowed=(255,))
        self.assertIn("Upload CD to File Area", out.decode())


if __name__ == "__main__":
    unittest.main()
