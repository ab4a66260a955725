#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a build directory of their own and runs each
# one for a bounded time from its seed corpus in fuzz/corpus/<target>/. Fails when a target
# finds a crash, a hang, a sanitizer report or a broken invariant; the input that did it is
# kept in the artifacts directory.
#
#   fuzz/run_fuzzers.sh [seconds per target, default 30] [build directory, default build/fuzz]
#
# New inputs a run finds go to a scratch corpus, not into the committed seeds; copy the
# interesting ones into fuzz/corpus/<target>/ by hand (libFuzzer's -merge=1 keeps the few
# that add coverage).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
build="${2:-build/fuzz}"
artifacts="${FUZZ_ARTIFACTS:-$build/fuzz-artifacts}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" --target fuzzers

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts"

failed=()
for seeds in fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  binary="$build/fuzz/$target"
  if [ ! -x "$binary" ]; then
    echo "fuzz: no binary for $target" >&2
    failed+=("$target")
    continue
  fi
  mkdir -p "$scratch/$target"
  echo "=== $target: $seconds s"
  if ! "$binary" "$scratch/$target" "$seeds" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$target-" >"$scratch/$target.log" 2>&1; then
    tail -n 40 "$scratch/$target.log" >&2
    failed+=("$target")
  fi
  grep -E "^stat::number_of_executed_units|^Done" "$scratch/$target.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: FAILED: ${failed[*]} (inputs in $artifacts)" >&2
  exit 1
fi
echo "fuzz: every target ran $seconds s without a finding"
