"""What the reliability tests of the real binary share: running it on a BBS tree (from
pylib/bbstree.py) with the machine's limits set for the child only, and the checks
that every run must pass whatever it was given: the records that were there are still
there byte for byte, every record is whole, the transcript holds no control sequence,
and no sanitizer spoke.
"""
import os
import re
import signal
import subprocess

from bbstree import (BINARY, ENTRY_SIZE, EXTENDED_SIZE, Tree, area, bbs_config,  # noqa: F401
                     entry, padded, user)

DIR = "c/RG/DATA/GAMES.DIR"
EXTENDED = "c/RG/DATA/EXTENDED.DAT"
LOG = "c/RG/LOGS/SYSOP.LOG"
LISTING = "D:\\FILES\\FILES.BBS"

# The exit codes of the program's own ends and of the failure report of a file operation.
RUNTIME_ERROR = re.compile(rb"Runtime error (\d{3}) at [0-9A-F]{4}:[0-9A-F]{4}\.\r\n")
SANITIZER = re.compile(r"AddressSanitizer|UndefinedBehaviorSanitizer|LeakSanitizer|"
                       r"runtime error:|Segmentation fault")
# C0 controls but line ends, DEL, and the C1 controls (as characters of the UTF-8 text).
CONTROL = re.compile("[\x00-\x09\x0b\x0c\x0e-\x1f\x7f\x80-\x9f]")


def command(*args):
    return [BINARY, *args]


def child_setup(file_size_limit=None, ignore_xfsz=True):
    """A preexec_fn: a limit on the size of any file the child writes, with SIGXFSZ
    ignored so that a write past it fails (EFBIG) instead of killing the child."""
    def setup():
        if ignore_xfsz:
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        if file_size_limit is not None:
            import resource
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
    return setup


def run(tree, *args, stdin=b"", timeout=30, preexec_fn=None):
    """Runs the binary without a terminal; returns (exit code, stdout bytes, stderr text).
    A run that does not end within `timeout` seconds is a hang: the test fails."""
    proc = subprocess.run(command(*args), cwd=tree.root, env=tree.env, input=stdin,
                          capture_output=True, timeout=timeout, preexec_fn=preexec_fn)
    return proc.returncode, proc.stdout, proc.stderr.decode("utf-8", "replace")


def records(data, size):
    return [data[i:i + size] for i in range(0, len(data) - len(data) % size, size)]


def file_names(dir_bytes):
    """The FileName of every whole record of a .dir file."""
    return [r[1:1 + min(r[0], 12)].decode("cp437") for r in records(dir_bytes, ENTRY_SIZE)]


class Checks:
    """Mixed into a TestCase: the checks every run of the binary must pass."""

    def assert_ended_cleanly(self, code, out, err, allowed=(0,)):
        """An end of the program's own or a failure report, never a signal or a crash."""
        self.assertGreaterEqual(code, 0, f"killed by signal {-code}; stderr: {err[-2000:]}")
        self.assertIsNone(SANITIZER.search(err), err[-4000:])
        report = RUNTIME_ERROR.search(out)
        if report:
            self.assertEqual(int(report.group(1)), code, out[-500:])
        self.assertIn(code, allowed, f"stdout tail: {out[-500:]!r}; stderr: {err[-1000:]}")

    def assert_transcript_clean(self, out):
        text = out.decode("utf-8")  # raises on bytes that are not UTF-8
        found = CONTROL.search(text)
        if found:
            near = text[max(0, found.start() - 40):found.end() + 40]
            self.fail(f"control character {found.group()!r} in the transcript near {near!r}")

    def assert_append_only(self, before, after, size, what, killed=False):
        """Guarantee 1: the whole records that were there are there unchanged, and what
        follows them is whole records (a partial record left at the end may be covered).

        A process killed in the middle of its one write of a record that crosses a page
        boundary of the file can leave the first part of it (the kernel stops between
        pages for a fatal signal): `killed` allows that one partial record at the end. It
        is not a record (the count leaves it out) and the next append covers it."""
        whole = len(before) - len(before) % size
        self.assertGreaterEqual(len(after), whole, f"{what} lost records")
        self.assertEqual(after[:whole], before[:whole], f"an existing record of {what} changed")
        if after != before and not killed:
            self.assertEqual(len(after) % size, 0, f"{what} ends in a partial record")
