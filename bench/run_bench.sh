#!/usr/bin/env bash
# The benchmark, in one command: builds a release tree of its own (build/bench-release),
# generates the BBS trees (once; kept in build/bench-release/bench-work), times loftwick
# beside the floor and the literal port on each, runs the 10,000-line case in a tmux
# terminal, then the engine's Google Benchmark. Prints Markdown tables; a copy goes to
# build/bench-release/bench-results.md.
#
#   bench/run_bench.sh                        # everything (the literal port alone takes
#                                             # tens of minutes at 32,767 lines)
#   bench/run_bench.sh --literal-max-lines 10000 --repeats 1   # a quicker look
#
# Options are passed to bench/run_bench.py (see its --help); run as root, it also measures
# the 12,500- and 100,000-line cases on a ramfs mount of its own. Needs cmake, ninja, a C++20
# compiler, Google Benchmark, Python 3 and tmux (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOFTWICK_BENCH=ON >/dev/null
cmake --build "$build" --target loftwick measure_child loftwick_floor loftwick_literal engine_bench >/dev/null
# The ramfs case needs a ramfs mount (its change times keep the kernel's tick): made here
# when run as root, taken down at the end; without one the case is left out.
ramfs=()
if [ "$(id -u)" = 0 ] && mkdir -p "$build/ramfs" && mount -t ramfs ramfs "$build/ramfs" 2>/dev/null; then
  trap 'umount "$build/ramfs"' EXIT
  ramfs=(--ramfs "$build/ramfs")
fi
{
  echo "Machine: $(nproc) cores, $(uname -sr), $(date -u +%Y-%m-%d), load average at start:$(cut -d" " -f1-3 /proc/loadavg | sed "s/^/ /")"
  echo
  python3 bench/run_bench.py --build "$build" --work "$build/bench-work" "${ramfs[@]}" "$@"
  echo "## Engine hot paths (Google Benchmark)"
  echo
  echo '```'
  "$build/bench/engine_bench" --benchmark_min_time=0.2 2>&1
  echo '```'
} | tee "$build/bench-results.md"
