#!/usr/bin/env bash
# Configures and builds BELMORA into build/ (extra CMake options may follow). Another build
# directory beside it is named by BELMORA_BUILD_DIR (the sanitizer and fuzz build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/${BELMORA_BUILD_DIR:-build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
