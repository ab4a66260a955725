"""Listings of any size or kind, read by the real binary in bounded memory and always open
to a signal: a listing that is no regular file is refused with a line that says so, a
one-line listing of a gigabyte costs no more memory than a short one, and SIGTERM or
Ctrl-C in the middle of a long read ends the run at once with its exit code."""
import os
import re
import resource
import signal
import subprocess
import time
import unittest

from reliability_support import BINARY, Checks, Tree, command

# Address space for the child: a run needs a few tens of megabytes; a listing held whole
# would need the size of the listing. A sanitizer build reserves terabytes of address
# space for its shadow memory, so it runs without the limit; its peak memory is checked.
MEMORY_LIMIT = 512 << 20
# The sanitizer runtime is GCC's libasan or clang's libclang_rt.asan.
SANITIZED = re.search(rb"libasan|libclang_rt\.asan",
                      subprocess.run(["ldd", BINARY], capture_output=True).stdout) is not None
# Peak resident memory of a run over a gigabyte on one line, in KiB: the buffer and the
# program (18 MiB in the release build), far from the gigabyte a listing held whole takes.
PEAK_LIMIT_KIB = 256 << 10
# A run that does not end within this long after its signal has not acted on it. The
# program ends in a few milliseconds; the bound leaves room for a sanitizer build on a
# loaded machine.
SIGNAL_BOUND_S = 2.0


def limited_memory():
    if not SANITIZED:
        resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))


def sparse_listing(tree, size, name="HUGE.BBS"):
    """A listing of `size` bytes of NUL and no line end: one line, and no disk space."""
    path = tree.path("cdrom/FILES/" + name)
    with open(path, "wb") as f:
        f.truncate(size)
    return "D:\\FILES\\" + name


def bytes_read(pid):
    with open(f"/proc/{pid}/io") as io:
        for line in io:
            if line.startswith("rchar:"):
                return int(line.split()[1])
    return 0


def wait_until_reading(proc, at_least=64 << 20, timeout=20.0):
    deadline = time.monotonic() + timeout
    while bytes_read(proc.pid) < at_least:
        if proc.poll() is not None or time.monotonic() > deadline:
            raise AssertionError("the program never read its listing")
        time.sleep(0.01)


class BoundedReads(Checks, unittest.TestCase):
    def make_tree(self):
        tree = Tree()
        self.addCleanup(tree.cleanup)
        tree.cd_file("GAME.ZIP", 100)
        return tree

    def start(self, tree, *args, stdin=subprocess.DEVNULL):
        proc = subprocess.Popen(command(*args), cwd=tree.root, env=tree.env, stdin=stdin,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                preexec_fn=limited_memory)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        return proc

    def test_a_listing_that_is_no_regular_file_is_refused_with_a_line_saying_so(self):
        tree = self.make_tree()
        os.mkfifo(tree.path("cdrom/FILES/FIFO.BBS"))
        os.symlink("/dev/zero", tree.path("cdrom/FILES/ZERO.BBS"))
        for name, kind in (("FIFO.BBS", "a FIFO"), ("ZERO.BBS", "a character device")):
            with self.subTest(name):
                listing = "D:\\FILES\\" + name
                proc = self.start(tree, listing, "1", "2")
                out, err = proc.communicate(timeout=30)
                self.assert_ended_cleanly(proc.returncode, out, err.decode())
                self.assertIn(f"{listing} DOES NOT exist!!!", out.decode().splitlines())
                self.assertIn(f"is {kind}, not a regular file", err.decode())
                self.assertNotIn(b"Runtime error", out)
        # Typed at the prompt, the same.
        proc = self.start(tree, stdin=subprocess.PIPE)
        out, err = proc.communicate(b"D:\\FILES\\ZERO.BBS\n", timeout=30)
        self.assertEqual(proc.returncode, 0)
        self.assertIn("is a character device, not a regular file", err.decode())

    def test_a_gigabyte_on_one_line_is_read_in_little_memory(self):
        tree = self.make_tree()
        listing = sparse_listing(tree, 1 << 30)
        proc = self.start(tree, listing, "1", "2")
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        proc.stdout.close()
        proc.stderr.close()
        self.assertEqual(proc.returncode, 0)
        self.assertLess(usage.ru_maxrss, PEAK_LIMIT_KIB, f"{usage.ru_maxrss} KiB at the peak")

    def test_a_signal_ends_a_long_read_at_once_with_its_exit_code(self):
        cases = [
            ("SIGTERM, unattended", (None, "1", "2"), None, signal.SIGTERM, 143),
            ("SIGHUP, listing fixed", (None, "0", "2"), b"1\n", signal.SIGHUP, 129),
            # The sample line is read when the listing is typed at the prompt.
            ("Ctrl-C at the prompt", (), b"%s\n", signal.SIGINT, 255),
        ]
        for name, args, stdin, number, expected in cases:
            with self.subTest(name):
                tree = self.make_tree()
                listing = sparse_listing(tree, 64 << 30)  # far more than is read in time
                args = tuple(listing if a is None else a for a in args)
                proc = self.start(tree, *args, stdin=subprocess.PIPE)
                if stdin:
                    proc.stdin.write(stdin.replace(b"%s", listing.encode()))
                    proc.stdin.flush()
                wait_until_reading(proc)
                start = time.monotonic()
                proc.send_signal(number)
                code = proc.wait(timeout=30)
                took = time.monotonic() - start
                out, err = proc.stdout.read(), proc.stderr.read().decode()
                for stream in (proc.stdin, proc.stdout, proc.stderr):
                    stream.close()
                self.assertLess(took, SIGNAL_BOUND_S, f"{name}: the end took {took:.3f} s")
                self.assert_ended_cleanly(code, out, err, (expected,))
                self.assertNotIn("bad_alloc", err)


if __name__ == "__main__":
    unittest.main()
