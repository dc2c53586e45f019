# Sourced by the scripts that build a library for Windows from Debian's own source package:
# apt_get (as root or through sudo) and ensure_deb_src.

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
apt_get() { DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get "$@" </dev/null; }

# apt-get source needs a deb-src entry for the suites the binary packages come from: the
# Debian entries of the machine's sources, once more as source entries.
have_deb_src() {
  grep -Eqs '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources
}
ensure_deb_src() {
  have_deb_src && return 0
  echo "Lägger till källkodsförråd (deb-src) för Debians paket"
  local deb822=() oneline=() entries f
  for f in /etc/apt/sources.list.d/*.sources; do [ -f "$f" ] && deb822+=("$f"); done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do [ -f "$f" ] && oneline+=("$f"); done
  entries="$(
    [ ${#deb822[@]} -eq 0 ] || awk 'BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:[^\n]*deb/ && /URIs:[^\n]*debian/ { gsub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      "${deb822[@]}")"
  [ -z "$entries" ] || printf '%s\n' "$entries" |
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/belmora-deb-src.sources >/dev/null
  entries="$([ ${#oneline[@]} -eq 0 ] || sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' "${oneline[@]}")"
  [ -z "$entries" ] || printf '%s\n' "$entries" |
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/belmora-deb-src.list >/dev/null
  apt_get update -qq
}
