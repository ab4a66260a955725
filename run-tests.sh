#!/usr/bin/env bash
# Sets up what the tests need, checks the code's format, then builds and runs every test:
# the release build (with the package test, which packs that build and installs it), the
# AddressSanitizer + UndefinedBehaviorSanitizer build by clang, and the fuzz targets, built
# in that same tree from the same objects: each replays its corpus and tries a fixed number
# of inputs from a fixed seed, so that a commit gets the same verdict every time (FUZZ=0
# skips them; longer, random fuzzing: fuzz/run_fuzzers.sh SECONDS).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

echo "=== format ==="
find src tests bench fuzz -name '*.cc' -o -name '*.h' | xargs clang-format --dry-run --Werror

echo "=== release build ==="
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release

echo "=== sanitizer build ==="
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -E '^package$'

if [ "${FUZZ:-1}" != 0 ]; then
  echo "=== fuzz targets: corpus replay and fixed inputs ==="
  fuzz/run_fuzzers.sh --ci
fi
