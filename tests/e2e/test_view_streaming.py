"""loftwick-view streams a record file: on a .dir of over a gigabyte (sparse, so it takes no
disk) the first lines come while the rest is unread, the memory stays that of one span of
records, and a reader that stops after them (`| head -1`) ends the viewer without a word."""
import os
import signal
import subprocess
import tempfile
import unittest

from bbstree import BINARY

VIEW = os.path.join(os.path.dirname(BINARY), "..", "view", "loftwick-view")
RECORDS = 1 << 23           # 8,388,608 records of 146 bytes: 1.2 GB
READ_BOUND = 16 << 20       # bytes the viewer may have read when its first lines are out
MEMORY_BOUND_KB = 100 << 10
EXT_BYTES = 8 << 20         # as many empty lines


def bytes_read(pid):
    with open("/proc/%d/io" % pid) as f:
        for line in f:
            if line.startswith("rchar:"):
                return int(line.split()[1])
    raise AssertionError("no rchar in /proc/%d/io" % pid)


class Streaming(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="loftwick-view-")
        self.dir_file = os.path.join(self.directory, "GAMES.DIR")
        with open(self.dir_file, "wb") as f:
            f.truncate(RECORDS * 146)

    def tearDown(self):
        os.remove(self.dir_file)
        os.rmdir(self.directory)

    def first_line_then_close(self, options):
        """The child's first line, what it had read then, its wait status and usage once
        its output is closed, and its standard error."""
        child = subprocess.Popen([VIEW, *options, self.dir_file],
                                 env=dict(os.environ, LOFTWICK_HOST="A"), cwd=self.directory,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            first = child.stdout.readline().decode()
            # The viewer waits on the full pipe: what it has read is what it showed.
            read = bytes_read(child.pid)
            child.stdout.close()  # as head does after its line
            _, status, usage = os.wait4(child.pid, 0)
            child.returncode = status
            return first, read, status, usage, child.stderr.read()
        finally:
            if child.returncode is None:
                child.kill()
                child.wait()
            child.stderr.close()

    def test_a_huge_dir_shows_its_first_lines_at_once_and_a_closed_pipe_ends_it(self):
        for options in ([], ["--long"], ["--json"]):
            with self.subTest(options=options):
                first, read, status, usage, err = self.first_line_then_close(options)
                self.assertEqual(first, "[\n" if options == ["--json"] else
                                 "Read as host generation A, named by LOFTWICK_HOST\n")
                self.assertLess(read, READ_BOUND)
                self.assertTrue(os.WIFSIGNALED(status) and os.WTERMSIG(status) == signal.SIGPIPE
                                or os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, status)
                self.assertEqual(err, b"")
                self.assertLess(usage.ru_maxrss, MEMORY_BOUND_KB)

class StreamingExt(unittest.TestCase):
    """A third generation's .EXT of 8 MiB of empty lines: counted, then shown, a span at a
    time, in the memory of one span."""

    def test_a_large_ext_is_counted_and_shown_in_little_memory(self):
        directory = tempfile.mkdtemp(prefix="loftwick-view-")
        ext = os.path.join(directory, "GAMES.EXT")
        with open(ext, "wb") as f:
            f.truncate(EXT_BYTES)
        try:
            for options in ([], ["--json"]):
                with self.subTest(options=options):
                    child = subprocess.Popen([VIEW, *options, ext], stdout=subprocess.PIPE,
                                             stderr=subprocess.PIPE)
                    first = child.stdout.readline().decode()
                    child.stdout.close()
                    _, status, usage = os.wait4(child.pid, 0)
                    child.returncode = status
                    err = child.stderr.read()
                    child.stderr.close()
                    self.assertEqual(first, "[\n" if options else
                                     "%s: %d lines of long descriptions in %d bytes\n"
                                     % (ext, EXT_BYTES, EXT_BYTES))
                    self.assertEqual(err, b"")
                    self.assertLess(usage.ru_maxrss, MEMORY_BOUND_KB)
        finally:
            os.remove(ext)
            os.rmdir(directory)


class NotARecordFile(unittest.TestCase):
    def test_a_fifo_is_named_for_what_it_is(self):
        directory = tempfile.mkdtemp(prefix="loftwick-view-")
        fifo = os.path.join(directory, "GAMES.DIR")
        os.mkfifo(fifo)
        try:
            proc = subprocess.run([VIEW, fifo], capture_output=True, timeout=30,
                                  env=dict(os.environ, LOFTWICK_HOST="A"))
        finally:
            os.remove(fifo)
            os.rmdir(directory)
        err = proc.stderr.decode()
        self.assertNotEqual(proc.returncode, 0)
        self.assertIn("it is a FIFO, not a regular file", err)
        self.assertNotIn("listing", err)
        self.assertNotIn("loftwick.cfg", err)


if __name__ == "__main__":
    unittest.main()
