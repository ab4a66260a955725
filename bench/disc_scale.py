#!/usr/bin/env python3
"""How a whole disc (--cd) grows with its areas: builds discs of 1,000 and 10,000 file areas
(bench/gen_disc.py), each area one directory with a FILES.BBS of one file and a .DIR not
made yet, puts every directory's last change well in the past (as a board's and a CD's
are), runs `loftwick --cd D:\\ 2` on each and prints the times and their ratio. Each area
costs the same whatever the count, so the ratio stays near 10; a cost that grew with the
square of the areas (a directory read again for every area) would give 100.

Usage: bench/disc_scale.py --binary build/release/src/control/loftwick [--work DIR]
                           [--areas 1000,10000]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_disc  # noqa: E402

LONG_AGO = 946_684_800  # 1 January 2000


def age_directories(top):
    for directory, _, _ in os.walk(top):
        os.utime(directory, (LONG_AGO, LONG_AGO))


def timed_run(binary, out, env):
    started = time.monotonic()
    proc = subprocess.run([binary, "--cd", "D:\\", "2"], cwd=out, env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.monotonic() - started
    if proc.returncode != 0:
        raise SystemExit("exit %d: %s" % (proc.returncode, proc.stderr.decode()[-400:]))
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--work", default=None)
    parser.add_argument("--areas", default="1000,10000")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="loftwick-disc-")
    counts = [int(n) for n in args.areas.split(",")]
    times = {}
    for count in counts:
        out = os.path.join(work, "disc-%d" % count)
        env = dict(os.environ, **gen_disc.build(count, out))
        age_directories(out)
        times[count] = timed_run(os.path.abspath(args.binary), out, env)
        print("| %6d areas | %7.2f s | %.2f ms an area |"
              % (count, times[count], 1000 * times[count] / count))
        shutil.rmtree(out, ignore_errors=True)
    first, last = counts[0], counts[-1]
    print("time ratio %d/%d areas: %.1f (areas ratio %.0f)"
          % (last, first, times[last] / times[first], last / first))
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
