"""A BBS that writes a record in two pieces, beside the real binary: the other process
takes the .dir file's size in whole records, writes the first half of a record there,
waits d, then writes the second half at its own offset (as a DOS program does, not
O_APPEND), again and again while an unattended run adds files. LOFTWICK takes a partial
record at the end that stands still for its settling time (about 63 ms) for the remains of
a cut write and covers it; when the second half comes later than that, it lands inside
LOFTWICK's record: a torn record of mixed bytes, the other process's record lost. The
read-back of the run's records then finds its record torn and appends it again whole.

Well below the settling time no record may be torn, whatever the load; whatever d, every
file of the run has a record, and every torn record's file one more, whole; the figures for
every d are printed as "torn records:" lines (doc/reliability.md has them)."""
import os
import struct
import subprocess
import threading
import time
import unittest

from reliability_support import (DIR, ENTRY_SIZE, LISTING, LOG, Checks, Tree, command, entry,
                                 file_names, padded)

FILES = int(os.environ.get("LOFTWICK_TORN_FILES", "300"))
# The pause after each missing file: the run comes to an append every few milliseconds, so
# it meets nearly every half-written record at once.
PAUSE_MS = 2
HALF = ENTRY_SIZE // 2
# Waits between the two halves, in milliseconds, across the settling time.
DELAYS_MS = tuple(int(d) for d in
                  os.environ.get("LOFTWICK_TORN_DELAYS", "5,20,40,60,65,70,80,120").split(","))
# Those well below it (a loaded machine may stretch the writer's wait by tens of
# milliseconds, never by forty): no record may be torn there.
SAFE_BELOW_MS = 20
GAP_S = 0.015  # between two records of the other process


def writer_record(number):
    return entry(padded(f"W{number:07d}"[:8] + ".BBS"), f"two-piece record {number:07d}",
                 tail=struct.pack("<I", number) + b"TWOPCS")


def make_tree():
    tree = Tree()
    lines = []
    for i in range(FILES):
        name = f"T{i:05d}.ZIP"
        tree.cd_file(name, 100)
        lines.append(f"{name} 01/01/94 file {i}")
        lines.append(f"N{i:05d}.ZIP 01/01/94 not on the disc")
    tree.listing(lines)
    tree.env["LOFTWICK_PAUSE_MS"] = str(PAUSE_MS)
    return tree


class TwoPieceWriter(threading.Thread):
    """Writes records in two halves `delay_s` apart at the offset the file's size gave,
    from the moment the run has begun (its log header is there) until it is told to stop;
    each record it began is finished. Notes where each landed."""

    def __init__(self, tree, delay_s):
        super().__init__(daemon=True)
        self.tree = tree
        self.delay_s = delay_s
        self.stop = threading.Event()
        self.placed = []  # (offset, record bytes)

    def run(self):
        while os.path.getsize(self.tree.path(LOG)) == 0 and not self.stop.is_set():
            time.sleep(0.0005)
        fd = os.open(self.tree.path(DIR), os.O_WRONLY)
        try:
            while not self.stop.is_set():
                record = writer_record(len(self.placed))
                # The size in whole records, as a BBS's record file gives it: a record of
                # LOFTWICK's that landed behind a first half (its look came just before
                # that half) would otherwise shift every later record of this writer by
                # half a record, and the partial record at the end would never stand still.
                offset = os.fstat(fd).st_size // ENTRY_SIZE * ENTRY_SIZE
                assert os.pwrite(fd, record[:HALF], offset) == HALF
                time.sleep(self.delay_s)
                assert os.pwrite(fd, record[HALF:], offset + HALF) == ENTRY_SIZE - HALF
                self.placed.append((offset, record))
                time.sleep(GAP_S)
        finally:
            os.close(fd)


class TwoPieceRecords(Checks, unittest.TestCase):
    def run_beside(self, delay_ms):
        """One run beside the writer; returns (trials, torn, torn ones appended again, the
        names of the run's files that the .dir file lists, the names of torn records of
        mixed bytes that no other record carries)."""
        tree = make_tree()
        self.addCleanup(tree.cleanup)
        writer = TwoPieceWriter(tree, delay_ms / 1000)
        proc = subprocess.Popen(command(LISTING, "1", "2"), cwd=tree.root, env=tree.env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        writer.start()
        out, err = proc.communicate(timeout=300)
        writer.stop.set()
        writer.join()
        self.assert_ended_cleanly(proc.returncode, out, err.decode("utf-8", "replace"))
        data = tree.read(DIR)
        self.assertEqual(len(data) % ENTRY_SIZE, 0, "the .dir file ends in a partial record")
        torn = []
        mixed = []  # LOFTWICK's first half, the other process's second
        for offset, record in writer.placed:
            found = data[offset:offset + ENTRY_SIZE]
            if found != record:
                # LOFTWICK's record stands there: torn, its second half the other process's,
                # or (at the edge of the window, when the second half came in the moment
                # between LOFTWICK's last look and its write) whole over the other's.
                self.assertTrue(found[1:2] == b"T", f"record at {offset}: {found[:13]!r}")
                torn.append(offset)
                if found[HALF:] == record[HALF:]:
                    mixed.append(offset)
        # LOFTWICK's torn records whose file has a record of its own elsewhere too (the
        # read-back of the run's records appended it again).
        names = file_names(data)
        torn_names = [names[offset // ENTRY_SIZE] for offset in torn]
        again = sum(1 for n in torn_names if names.count(n) > 1)
        own = {n for n in names if n.startswith("T")}
        not_again = [names[offset // ENTRY_SIZE] for offset in mixed
                     if names.count(names[offset // ENTRY_SIZE]) < 2]
        return len(writer.placed), len(torn), again, own, not_again

    def check_records_written_in_two_pieces(self, delay_ms):
        expected = {padded(f"T{i:05d}.ZIP") for i in range(FILES)}
        trials, torn, again, own, not_again = self.run_beside(delay_ms)
        # A record of LOFTWICK's that the other process wrote over whole (it took the size
        # just before LOFTWICK's append landed there) is the DOS-style overwrite of a single
        # write, not a torn record: counted apart.
        print(f"torn records: d = {delay_ms} ms: {torn} of {trials} records of the "
              f"other process lost under LOFTWICK's, {again} of those appended again; "
              f"{FILES - len(own & expected)} of LOFTWICK's {FILES} names missing", flush=True)
        self.assertGreater(trials, 0)
        self.assertEqual(not_again, [], "torn records not appended again")
        self.assertEqual(expected - own, set(), "files of the run without a record")
        if delay_ms <= SAFE_BELOW_MS:
            self.assertEqual(torn, 0, f"a record torn with d = {delay_ms} ms")


# One test per wait d, each a run of its own, so that they can run side by side.
for _delay_ms in DELAYS_MS:
    setattr(TwoPieceRecords, f"test_a_record_written_in_two_pieces_d{_delay_ms:03d}ms",
            lambda self, delay_ms=_delay_ms: self.check_records_written_in_two_pieces(delay_ms))


if __name__ == "__main__":
    unittest.main()
