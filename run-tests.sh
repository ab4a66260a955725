#!/usr/bin/env bash
# Sets up what the tests need, then builds and runs every test: the release build and
# the AddressSanitizer + UndefinedBehaviorSanitizer build, each through ctest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

for preset in release asan; do
  echo "=== $preset build ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
