#!/usr/bin/env bash
# Installs the Debian packages BELMORA needs to build, run and test, when any is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils imagemagick poppler-utils
  fonts-liberation fonts-dejavu-core e2fsprogs locales
  dpkg-dev file xdg-utils lintian jq
  clang libclang-rt-14-dev strace time
  g++-mingw-w64-x86-64-posix mingw-w64-tools googletest wine wine64 nsis osslsigncode xdotool
  libfile-mimeinfo-perl zlib1g-dev libexpat1-dev libz-mingw-w64-dev bash-completion appstream
  # Three independent programs that open and save .xlsx workbooks, for the round trip.
  libreoffice-calc-nogui gnumeric python3-openpyxl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installerar: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# A Swedish locale (decimal comma) lets the tests check that numbers never follow it.
if ! locale -a 2>/dev/null | grep -qi '^sv_SE\.utf-\?8$'; then
  "${sudo_cmd[@]}" localedef -i sv_SE -f UTF-8 sv_SE.UTF-8 || echo "sv_SE.UTF-8 kunde inte skapas"
fi
