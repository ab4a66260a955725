#!/usr/bin/env bash
# Builds the libFuzzer targets in the sanitizer build (the asan preset: clang, the sanitizers
# and libFuzzer's coverage on every object) and runs each one from its corpus in
# fuzz/corpus/<target>/ (the seeds and every input that ever found a fault), several at
# once. Fails when a target finds a crash, a hang, a sanitizer report or a broken invariant;
# the input that did it is kept in the artifacts directory.
#
#   fuzz/run_fuzzers.sh [seconds per target, default 30] [build directory]
#   fuzz/run_fuzzers.sh --ci [build directory]
#
# The build directory is the asan preset's, build/sanitizers, unless named.
#
# The first form explores anew on every run, for a bounded time: the way to look for new
# faults. The second is what CI runs, and decides on the code alone: it replays every input
# of each corpus once, then fuzzes each target for a fixed number of inputs from a fixed seed,
# with the address space laid out the same way each time and with the mutation choices that
# depend on timing or on addresses switched off, so that a commit gets the same verdict on
# every run.
#
# FUZZ_JOBS targets run at the same time (default: the number of processors). New inputs a
# run finds go to a scratch corpus, not into the committed seeds; to keep the ones that add
# coverage: <target> -merge=1 <new dir> fuzz/corpus/<target> <scratch dir>.
set -euo pipefail
cd "$(dirname "$0")/.."

ci=false
if [ "${1:-}" = --ci ]; then
  ci=true
  shift
  seconds=0
  build="${1:-build/sanitizers}"
else
  seconds="${1:-30}"
  build="${2:-build/sanitizers}"
fi
jobs="${FUZZ_JOBS:-$(nproc)}"
artifacts="${FUZZ_ARTIFACTS:-$build/fuzz-artifacts}"

# Targets with a finding that waits for its fix; each seed corpus holds the input that shows
# it. Take a target off this list with the fix.
known_findings=()

if [ ! -f "$build/build.ninja" ]; then
  cmake --preset asan -B "$build" >/dev/null
fi
cmake --build "$build" --target fuzzers

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts"

common_flags=(-timeout=10 -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1)

# The number of inputs each target tries in CI: a few seconds of each on a 2-core machine.
ci_runs() {
  case "$1" in
    listing_walk_fuzzer | field_count_finder_fuzzer | record_file_fuzzer | dir_index_fuzzer | archive_description_fuzzer | \
      zip_reader_fuzzer) echo 10000 ;;
    description_fuzzer) echo 20000 ;;
    *) echo 100000 ;;
  esac
}

# Runs the command with the address space laid out the same way every time, where this
# machine lets a process ask for that; otherwise as it is.
same_layout() {
  if setarch -R true 2>/dev/null; then setarch -R "$@"; else "$@"; fi
}

# Runs one target; its output goes to $scratch/<target>.log.
fuzz_one() {
  local target="$1" binary="$build/fuzz/$1"
  mkdir -p "$scratch/$target"
  if $ci; then
    fuzz_ci "$target" "$binary" >"$scratch/$target.log" 2>&1
  else
    "$binary" "$scratch/$target" "fuzz/corpus/$target" -max_total_time="$seconds" \
      "${common_flags[@]}" -artifact_prefix="$artifacts/$target-" >"$scratch/$target.log" 2>&1
  fi
}

# CI's run of one target: every corpus input once, as it was saved, then a fixed number of
# new inputs from seed 1. The corpus is not read again while the run goes on (-reload=0):
# when that happens depends on the clock, and what it adds changes the inputs that follow.
fuzz_ci() {
  local target="$1" binary="$2"
  local inputs=("fuzz/corpus/$target"/*)
  echo "replaying ${#inputs[@]} inputs"
  same_layout "$binary" "${common_flags[@]}" -artifact_prefix="$artifacts/$target-" \
    "${inputs[@]}" || return 1
  same_layout "$binary" "$scratch/$target" "fuzz/corpus/$target" -seed=1 \
    -runs="$(ci_runs "$target")" -use_cmp=0 -entropic=0 -reduce_inputs=0 -reload=0 \
    "${common_flags[@]}" -artifact_prefix="$artifacts/$target-"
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
  echo "$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$scratch/$target.log" |
    sed 's/ exec\/s:.*//' | tail -n 1 || echo 'no summary')"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: FAILED: ${failed[*]} (inputs in $artifacts)" >&2
  exit 1
fi
if $ci; then
  echo "fuzz: ${#targets[@]} targets replayed their corpus and ran their fixed inputs without a finding"
else
  echo "fuzz: ${#targets[@]} targets ran $seconds s each without a finding"
fi
