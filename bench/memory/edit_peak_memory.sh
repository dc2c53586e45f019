#!/usr/bin/env bash
# What one typed cell adds to the editor's peak memory with a catalogue of N radiators open:
# the peak after the keystroke less the peak before it, offscreen; the median of ROUNDS runs.
#   bench/memory/edit_peak_memory.sh [build dir] [rounds]
set -euo pipefail
build="${1:-build}"
rounds="${2:-5}"
program="$build/bench/bench_peak_memory"
export QT_QPA_PLATFORM=offscreen
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
printf '%10s %14s %14s\n' records opened_KiB added_KiB
for n in 1000 1000000; do
    dir="$(mktemp -d)"
    "$program" make "$dir" "$n"
    opened=(); added=()
    for _ in $(seq "$rounds"); do
        read -r before after < <("$program" edit "$dir" 2>/dev/null)
        opened+=("$before")
        added+=("$((after - before))")
    done
    printf '%10s %14s %14s\n' "$n" "$(printf '%s\n' "${opened[@]}" | median)" "$(printf '%s\n' "${added[@]}" | median)"
    rm -rf "$dir"
done
