#!/bin/bash
# bash completes belmora-cli's commands, each command's options and their values, and the
# file names of the kinds a command reads; belmora's options and catalogues.
# Usage: cli_completion.sh <directory of belmora-cli> <source directory>
set -uo pipefail
srcdir=$2
source /usr/share/bash-completion/bash_completion
source "$srcdir/packaging/bash-completion/belmora-cli"
source "$srcdir/packaging/bash-completion/belmora"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && touch Panel.trm Stal.RRM tabell.csv bok.xlsx anteckning.txt

failures=0
completes() { # expected words, then the command line up to the word completed
    local expected=$1 function=$2
    shift 2
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "$function"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    if [[ $got != "$expected " ]]; then
        echo "$* -> '$got', not '$expected'"
        failures=$((failures + 1))
    fi
}
completes "exponent export" _belmora_cli belmora-cli ex
completes "--encoding --excel" _belmora_cli belmora-cli import tabell.csv --e
completes "windows-1252" _belmora_cli belmora-cli import tabell.csv --encoding w
completes "csv json xlsx" _belmora_cli belmora-cli export Panel.trm --format ""
completes "text" _belmora_cli belmora-cli diff a.trm b.trm --format t
completes "Panel.trm Stal.RRM" _belmora_cli belmora-cli check ""
completes "bok.xlsx tabell.csv" _belmora_cli belmora-cli import ""
completes "Panel.trm" _belmora_cli belmora-cli rerate ""
completes "--help" _belmora belmora --h
completes "Panel.trm Stal.RRM" _belmora belmora ""
[[ $failures -eq 0 ]] || exit 1
echo "completion: commands, options, values and file names"
