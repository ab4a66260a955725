#!/usr/bin/env bash
# Sets up what the tests need, checks the code's format, then builds and runs every test:
# the release build, the AddressSanitizer + UndefinedBehaviorSanitizer build (the package
# test, which builds and installs a package of its own, runs in the release build only),
# and a bounded run of each fuzz target (FUZZ_SECONDS each, 10 by default; 0 skips them).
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

seconds="${FUZZ_SECONDS:-10}"
if [ "$seconds" != 0 ]; then
  echo "=== fuzz targets, $seconds s each ==="
  fuzz/run_fuzzers.sh "$seconds"
fi
