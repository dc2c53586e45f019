#!/usr/bin/env bash
# Installs what is missing, builds only what the editor needs, and opens it on the sample
# program directory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" -DBELMORA_BUILD_TESTS=OFF
export BELMORA_PROGRAM_DIR="$root/build/examples"
exec "$root/build/belmora" "$@"
