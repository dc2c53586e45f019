#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) in build-sanitize/
# and runs each for SECONDS (default 60) on a working copy of its seed corpus; reports the
# executions and findings of every target. With --regression, each target only runs once
# over its seed corpus (the inputs that once found a fault among them). Names after the
# first argument choose targets (read_catalogue import_json ...); all run without them.
#   scripts/fuzz.sh [SECONDS | --regression] [TARGET...]
# Findings are written to build-sanitize/findings/TARGET/; keep each beside the seeds once fixed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode=timed
seconds=60
case "${1:-}" in
  --regression) mode=regression ;;
  "") ;;
  *) seconds=$1 ;;
esac
chosen=("${@:2}")

export BELMORA_BUILD_DIR="${BELMORA_BUILD_DIR:-build-sanitize}"
build="$root/$BELMORA_BUILD_DIR"
"$root/scripts/build.sh" -DCMAKE_CXX_COMPILER=clang++ -DBELMORA_FUZZ=ON -DBELMORA_WERROR=ON -DBELMORA_BUILD_TESTS=ON >/dev/null

# A small quarantine and no fill of new blocks: several times the executions, and a freed
# block is still caught when it is used again soon after.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=8:max_malloc_fill_size=0:malloc_context_size=8}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=0
for target in "$build"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  name=${name#fuzz_}
  if [ ${#chosen[@]} -gt 0 ] && [[ ! " ${chosen[*]} " == *" $name "* ]]; then continue; fi
  seeds="$root/fuzz/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$findings"
  log="$build/findings/$name.$mode.log"
  if [ "$mode" = regression ]; then
    if "$target" -runs=0 -artifact_prefix="$findings/" "$seeds" >"$log" 2>&1; then
      echo "$name: $(ls "$seeds" | wc -l) indata utan fynd"
    else
      echo "$name: FEL på korpusen, se $log" >&2
      failed=1
    fi
    continue
  fi
  work="$build/corpus/$name"
  mkdir -p "$work"
  set +e
  # BELMORA_FUZZ_FLAGS: further libFuzzer flags, such as -max_len=800.
  # shellcheck disable=SC2086
  "$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 ${BELMORA_FUZZ_FLAGS:-} \
    -artifact_prefix="$findings/" "$work" "$seeds" >"$log" 2>&1
  status=$?
  set -e
  runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  found=$(find "$findings" -maxdepth 1 -type f | wc -l)
  echo "$name: $runs körningar på ${seconds} s, $found fynd (avslut $status)"
  [ "$status" -eq 0 ] && [ "$found" -eq 0 ] || failed=1
done
exit $failed
