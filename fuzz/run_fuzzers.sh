#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a build directory of their own and runs each
# one for a bounded time from its seed corpus in fuzz/corpus/<target>/, several at once.
# Fails when a target finds a crash, a hang, a sanitizer report or a broken invariant; the
# input that did it is kept in the artifacts directory.
#
#   fuzz/run_fuzzers.sh [seconds per target, default 30] [build directory, default build/fuzz]
#
# FUZZ_JOBS targets run at the same time (default: the number of processors). New inputs a
# run finds go to a scratch corpus, not into the committed seeds; to keep the ones that add
# coverage: <target> -merge=1 <new dir> fuzz/corpus/<target> <scratch dir>.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
build="${2:-build/fuzz}"
jobs="${FUZZ_JOBS:-$(nproc)}"
artifacts="${FUZZ_ARTIFACTS:-$build/fuzz-artifacts}"

# Targets with a finding that waits for its fix; each seed corpus holds the input that shows
# it. Take a target off this list with the fix.
known_findings=()

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" --target fuzzers

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts"

# Runs one target; its output goes to $scratch/<target>.log.
fuzz_one() {
  local target="$1" binary="$build/fuzz/$1"
  mkdir -p "$scratch/$target"
  "$binary" "$scratch/$target" "fuzz/corpus/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" >"$scratch/$target.log" 2>&1
}

targets=()
for seeds in fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  if [[ " ${known_findings[*]} " == *" $target "* ]]; then
    echo "fuzz: $target skipped: known finding, see this script"
    continue
  fi
  targets+=("$target")
done

failed=()
pids=()
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  fuzz_one "$target" &
  pids+=("$!")
done
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if ! wait "${pids[$i]}"; then
    tail -n 40 "$scratch/$target.log" >&2
    failed+=("$target")
  fi
  echo "$target: $(grep -E '^Done' "$scratch/$target.log" || echo 'no summary')"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: FAILED: ${failed[*]} (inputs in $artifacts)" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran $seconds s each without a finding"
