#!/usr/bin/env bash
# Peak memory of belmora-cli exporting and importing a catalogue of N radiators, against the
# file's size (the radiator file: export's input, import's output) plus the peak of
# `belmora-cli --version`; the median of ROUNDS alternating runs of each.
#   bench/memory/cli_peak_memory.sh [build dir] [rounds]
# ratio = peak / (file + baseline); over_file = (peak - baseline) / file.
set -euo pipefail
build="${1:-build}"
rounds="${2:-5}"
cli="$build/belmora-cli"
peak="$build/bench/bench_child_peak"
make="$build/bench/bench_peak_memory"
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
kib() { echo $(( $(stat -c %s "$1") / 1024 )); }
printf '%10s %-12s %10s %10s %10s %7s %10s\n' records command file_KiB base_KiB peak_KiB ratio over_file
for n in 1000 100000 1000000; do
    dir="$(mktemp -d)"
    QT_QPA_PLATFORM=offscreen "$make" make "$dir" "$n"
    "$cli" export "$dir/Stor.trm" >"$dir/Stor.json"
    "$cli" export --format csv "$dir/Stor.trm" >"$dir/Stor.csv"
    base=(); exportJson=(); exportCsv=(); importJson=(); importCsv=()
    for _ in $(seq "$rounds"); do
        base+=("$("$peak" "$cli" --version)")
        exportJson+=("$("$peak" "$cli" export "$dir/Stor.trm")")
        exportCsv+=("$("$peak" "$cli" export --format csv "$dir/Stor.trm")")
        rm -f "$dir/Ny.trm"
        importJson+=("$("$peak" "$cli" import "$dir/Stor.json" -o "$dir/Ny.trm")")
        rm -f "$dir/Ny.trm"
        importCsv+=("$("$peak" "$cli" import "$dir/Stor.csv" -o "$dir/Ny.trm")")
    done
    b=$(printf '%s\n' "${base[@]}" | median)
    row() { # command file_KiB peaks...
        local name="$1" file="$2" p
        shift 2
        p=$(printf '%s\n' "$@" | median)
        printf '%10s %-12s %10s %10s %10s %7.2f %10.2f\n' "$n" "$name" "$file" "$b" "$p" \
            "$(awk -v p="$p" -v f="$file" -v b="$b" 'BEGIN {print p / (f + b)}')" \
            "$(awk -v p="$p" -v f="$file" -v b="$b" 'BEGIN {print (p - b) / f}')"
    }
    row export-json "$(kib "$dir/Stor.trm")" "${exportJson[@]}"
    row export-csv "$(kib "$dir/Stor.trm")" "${exportCsv[@]}"
    row import-json "$(kib "$dir/Ny.trm")" "${importJson[@]}"
    row import-csv "$(kib "$dir/Ny.trm")" "${importCsv[@]}"
    rm -rf "$dir"
done
