#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test; then the
# Windows build's tests and samples under wine (scripts/windows-test.sh); then runs
# the unit, window and smoke tests once more in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), and every fuzz target over its seed corpus.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" -DBELMORA_WERROR=ON -DBELMORA_BUILD_TESTS=ON
(cd "$root/build" && ctest --output-on-failure --timeout 300 --parallel "$(nproc)")
# The Windows build: its core tests and every sample through belmora-cli under wine.
"$root/scripts/windows-test.sh"

BELMORA_BUILD_DIR=build-sanitize "$root/scripts/build.sh" -DCMAKE_CXX_COMPILER=clang++ -DBELMORA_FUZZ=ON \
  -DBELMORA_WERROR=ON -DBELMORA_BUILD_TESTS=ON
(cd "$root/build-sanitize" && ctest --output-on-failure --timeout 600 --parallel "$(nproc)")
"$root/scripts/fuzz.sh" --regression
