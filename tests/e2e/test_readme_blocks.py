"""README's commands, pasted as they stand: the block that tries the sample in another host
generation, run in a copy of the clone laid out as ./try-sample.sh leaves it."""
import os
import re
import subprocess
import tempfile
import shutil
import unittest

from bbstree import BINARY

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
VIEW = os.path.join(os.path.dirname(BINARY), "..", "view", "loftwick-view")


def readme_block(after):
    """The first fenced block of README.md after the line that begins with `after`."""
    with open(os.path.join(REPO, "README.md"), encoding="utf-8") as f:
        text = f.read()
    rest = text[text.index("\n" + after):]
    return re.search(r"\n```\n(.*?)\n```\n", rest, re.S).group(1)


def try_sample_build_dir():
    with open(os.path.join(REPO, "try-sample.sh"), encoding="utf-8") as f:
        return re.search(r"^build=(\S+)$", f.read(), re.M).group(1)


class SampleClone(unittest.TestCase):
    def setUp(self):
        # The clone after ./try-sample.sh: the sample's maker and its records, and the
        # programs where try-sample.sh builds them (here the build under test).
        self.clone = tempfile.mkdtemp(prefix="loftwick-readme-")
        for part in ("sample", "pylib"):
            os.symlink(os.path.join(REPO, part), os.path.join(self.clone, part))
        build = os.path.join(self.clone, try_sample_build_dir(), "src")
        for program, where in ((BINARY, "control"), (VIEW, "view")):
            os.makedirs(os.path.join(build, where))
            os.symlink(os.path.abspath(program),
                       os.path.join(build, where, os.path.basename(program)))
        # A fresh shell: none of LOFTWICK's settings.
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("LOFTWICK_")}
        self.env.update({"LC_ALL": "C.UTF-8", "PYTHONDONTWRITEBYTECODE": "1"})

    def tearDown(self):
        shutil.rmtree(self.clone, ignore_errors=True)

    def run_in_clone(self, script):
        proc = subprocess.run(["bash", "-e", "-c", script], cwd=self.clone, env=self.env,
                              capture_output=True, timeout=120)
        return proc.returncode, proc.stdout.decode("utf-8", "replace"), \
            proc.stderr.decode("utf-8", "replace")


class TryAnotherGeneration(SampleClone):
    def test_the_block_runs_as_pasted(self):
        block = readme_block("To try B or C")
        code, out, err = self.run_in_clone(block)
        self.assertEqual(code, 0, out + err)
        self.assertIn("Read as host generation C, told by the size of C:\\RG\\renegade.dat", out)
        self.assertIn("c/RG/DATA/CDGAMES.EXT: 7 lines of long descriptions", out)
        self.assertNotIn("partial record", out + err)
        self.assertIn("loftwick: 8 entries read", out)

    def test_the_view_says_which_drive_is_not_mapped(self):
        code, out, err = self.run_in_clone(
            "python3 sample/make_sample_bbs.py --generation C work/sample-c >/dev/null\n"
            "cd work/sample-c\n"
            "../../%s/src/view/loftwick-view c/RG/DATA/CDGAMES.DIR" % try_sample_build_dir())
        self.assertEqual(code, 0, err)
        self.assertIn("Read as host generation A, the default: loftwick.cfg names C:\\RG\\, but "
                      "drive C: is not mapped: set LOFTWICK_DRIVES\n", out)


class TrySample(SampleClone):
    """./try-sample.sh itself, its packages and build done (the build under test stands
    where it builds): what it shows of the run is read as the run wrote it."""

    def test_the_records_shown_are_read_in_the_sample_boards_generation(self):
        shutil.copy(os.path.join(REPO, "try-sample.sh"), self.clone)
        stubs = os.path.join(self.clone, "stubs")
        for name, where in (("install-deps.sh", os.path.join(self.clone, "scripts")),
                            ("cmake", stubs)):
            os.makedirs(where, exist_ok=True)
            with open(os.path.join(where, name), "w", encoding="utf-8") as f:
                f.write("#!/bin/sh\nexit 0\n")
            os.chmod(os.path.join(where, name), 0o755)
        self.env["PATH"] = stubs + os.pathsep + self.env["PATH"]
        code, out, err = self.run_in_clone("./try-sample.sh")
        self.assertEqual(code, 0, out + err)
        self.assertIn("loftwick: 8 entries read", out)
        self.assertNotIn("not mapped", out + err)
        self.assertIn("Read as host generation A, told by the size of C:\\RG\\renegade.dat", out)


if __name__ == "__main__":
    unittest.main()
