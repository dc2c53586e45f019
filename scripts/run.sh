#!/usr/bin/env bash
# Installs what is missing, builds, and opens the editor on the sample program directory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
export BELMORA_PROGRAM_DIR="$root/build/examples"
exec "$root/build/belmora" "$@"
