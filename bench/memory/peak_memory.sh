#!/usr/bin/env bash
# Peak memory of the editor with a catalogue of N radiators open against the file's size plus a
# bare Qt window's peak, offscreen; the median of ROUNDS alternating runs of each.
#   bench/memory/peak_memory.sh [build dir] [rounds]
set -euo pipefail
build="${1:-build}"
rounds="${2:-5}"
program="$build/bench/bench_peak_memory"
export QT_QPA_PLATFORM=offscreen
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
printf '%10s %12s %12s %12s %8s\n' records file_KiB bare_KiB editor_KiB ratio
for n in 1000 100000 1000000; do
    dir="$(mktemp -d)"
    "$program" make "$dir" "$n"
    file=$(( $(stat -c %s "$dir/Stor.trm") / 1024 ))
    bare=(); editor=()
    for _ in $(seq "$rounds"); do
        bare+=("$("$program" bare 2>/dev/null)")
        editor+=("$("$program" editor "$dir" 2>/dev/null)")
    done
    b=$(printf '%s\n' "${bare[@]}" | median)
    e=$(printf '%s\n' "${editor[@]}" | median)
    printf '%10s %12s %12s %12s %8.2f\n' "$n" "$file" "$b" "$e" "$(awk -v e="$e" -v f="$file" -v b="$b" 'BEGIN {print e / (f + b)}')"
    rm -rf "$dir"
done
