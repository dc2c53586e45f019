#!/bin/bash
# Compiles (syntax only, in seconds) the core's sources that reach the system as a POSIX system
# other than Linux would, a BSD or macOS: with clang, Linux's own macros removed and FreeBSD's
# given, the Linux headers the file layer once used made to fail, the C library's GNU
# extensions hidden (after the thread header, whose extensions the C++ library itself uses) and
# the Linux names it shows anyway poisoned. The other sources include only the C++ standard
# library, the same everywhere. It cannot prove what only a real BSD or macOS would show: their
# own headers, and the branch for macOS.
# Arguments: clang++, then the sources another POSIX system builds.
set -euo pipefail
clang=$1
shift

stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
mkdir -p "$stubs/linux" "$stubs/sys"
for header in linux/fs.h linux/magic.h sys/vfs.h sys/statfs.h; do
    echo "#error \"<$header> is Linux's alone\"" >"$stubs/$header"
done
cat >"$stubs/poison_linux.h" <<'END'
#include <limits.h>
#include <pthread.h>
#include <time.h>
#undef __USE_GNU
#undef CLOCK_REALTIME_COARSE
#undef HOST_NAME_MAX
#pragma GCC poison CLOCK_REALTIME_COARSE HOST_NAME_MAX FS_IOC_GETFLAGS statfs fstatfs sync_file_range
END

reaching=()
for source in "$@"; do
    grep -q '^#include <[a-z_/]*\.h>' "$source" && reaching+=("$source")
done
[ ${#reaching[@]} -gt 0 ] || { echo "no source reaches the system" >&2; exit 1; }
echo "as a POSIX system other than Linux: ${reaching[*]##*/src/}"

root=$(cd "$(dirname "$0")/../.." && pwd)
"$clang" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror \
    -U__linux__ -U__linux -Ulinux -U__gnu_linux__ -D__FreeBSD__=14 \
    -isystem "$stubs" -include "$stubs/poison_linux.h" -I "$root/src" "${reaching[@]}"
