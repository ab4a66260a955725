"""The real binary under strace, for the tests that prove which system calls a run makes."""
import os
import shutil
import subprocess

from bbstree import BINARY


def strace_works():
    """strace is installed and may trace here (a container may refuse it)."""
    if shutil.which("strace") is None:
        return False
    return subprocess.run(["strace", "-o", "/dev/null", "true"],
                          capture_output=True).returncode == 0


def traced_run(tree, calls, args, strace_options=()):
    """Runs the binary with `args` in `tree` under `strace -f -qq -e trace=CALLS`, with
    `strace_options` besides; returns the finished process and the trace's lines."""
    trace = tree.path("trace.log")
    # A sanitizer build's leak check cannot run under a tracer.
    env = dict(tree.env)
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    proc = subprocess.run(
        ["strace", "-f", "-qq", *strace_options, "-e", "trace=" + calls, "-o", trace, BINARY,
         *args],
        cwd=tree.root, env=env, capture_output=True, timeout=60)
    if not os.path.exists(trace):
        return proc, []
    with open(trace, encoding="utf-8", errors="replace") as f:
        return proc, f.read().splitlines()
