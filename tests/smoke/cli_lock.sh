# The writers hold the catalogue's lock while they write: a catalogue another live BELMORA holds
# is refused with its holder's name and exit code 2, a lock this computer's ended program left
# is removed unasked, and two imports into one target never cross.
. "$(dirname "$0")/cli_helpers.bash"

PIPE_COLUMNS='"Dim", "InvDiam", "MaxR", "Ytrahet", "KsiBojar"'
pipe_json() {
    echo "{\"kind\": \"pipe\", \"kindName\": \"Rör\", \"version\": 2, \"info\": [\"$1\", \"\"], \"columns\": [$PIPE_COLUMNS], \"rows\": [[15, 0.0161, 100, 5e-05, 0.5], [$2, 0.0216, 100, 5e-05, 0.5]]}"
}
RADIATOR_COLUMNS='"Beteckning", "Hojd", "Bredd", "MaxEffekt", "Vattenvolym", "TilloppTemp", "ReturTemp", "RumsTemp", "NFaktor"'
echo "{\"kind\": \"radiator\", \"kindName\": \"Panel\", \"version\": 1, \"info\": [\"\", \"\"], \"columns\": [$RADIATOR_COLUMNS], \"rows\": [[\"P1\", \"600\", \"1000\", \"1200\", \"3.5\", \"55\", \"45\", \"20\", \"1.3\"]]}" >"$WORK/panel.json"

# lock_file NAME USER PROCESS: a lock as another BELMORA on this computer writes it.
lock_file() {
    since=$(date +%s)
    printf 'user=%s\ncomputer=%s\nprocess=%s\nsince=%s\n' "$2" "$(uname -n)" "$3" "$since" >"$WORK/.~belmora.$1#"
}

pipe_json A 20 >"$WORK/a.json"
pipe_json B 25 >"$WORK/b.json"
expect_success import "$WORK/a.json" -o "$WORK/T.rrm"
[ ! -e "$WORK/.~belmora.T.rrm#" ] || fail "import left its lock behind"
cp "$WORK/T.rrm" "$WORK/T-before.rrm"

# Held by a live program (this shell): nothing written, the holder named, exit 2.
lock_file T.rrm anna $$
expect_failure 2 "T.rrm redigeras av anna på $(uname -n) sedan $(date -d "@$since" +%H.%M).
Inget har skrivits. Med --ignore-lock skrivs filen ändå." import "$WORK/b.json" -o "$WORK/T.rrm"
cmp -s "$WORK/T.rrm" "$WORK/T-before.rrm" || fail "a refused import changed the held file"
expect_success import "$WORK/b.json" -o "$WORK/T.rrm" --ignore-lock
cmp -s "$WORK/T.rrm" "$WORK/T-before.rrm" && fail "--ignore-lock did not write"
grep -q "user=anna" "$WORK/.~belmora.T.rrm#" || fail "--ignore-lock touched the holder's lock"

# rerate writes only what it may: in place and to another file.
expect_success import "$WORK/panel.json" -o "$WORK/P.trm"
cp "$WORK/P.trm" "$WORK/P-before.trm"
lock_file P.trm anna $$
expect_failure_mentioning 2 "P.trm redigeras av anna på" rerate "$WORK/P.trm" --to 45/35/20 --in-place
cmp -s "$WORK/P.trm" "$WORK/P-before.trm" || fail "a refused rerate changed the held file"
lock_file Q.trm anna $$
expect_failure_mentioning 2 "Q.trm redigeras av anna på" rerate "$WORK/P.trm" --to 45/35/20 -o "$WORK/Q.trm"
[ ! -e "$WORK/Q.trm" ] || fail "a refused rerate wrote its output"
# Readers do not look at locks.
expect_success export "$WORK/P.trm"
expect_success check "$WORK/P.trm"

# Left by a program of this computer that has ended: removed unasked, and the write goes on.
ended=$(sh -c 'echo $$')
lock_file T.rrm anna "$ended"
expect_success import "$WORK/a.json" -o "$WORK/T.rrm"
[ ! -e "$WORK/.~belmora.T.rrm#" ] || fail "the lock of an ended program stayed"

# A lock that is not a lock is taken as held.
echo "garbage" >"$WORK/.~belmora.T.rrm#"
expect_failure_mentioning 2 "kan inte läsas. Filen räknas som upptagen." import "$WORK/b.json" -o "$WORK/T.rrm"
rm -f "$WORK/.~belmora.T.rrm#"

# Two imports into one target at once: the result is always one whole version, and a writer
# that is refused names the holder.
"$CLI" import "$WORK/a.json" -o "$WORK/A.rrm" && "$CLI" import "$WORK/b.json" -o "$WORK/B.rrm" || fail "references"
rm -f "$WORK/R.rrm"
for round in $(seq 200); do
    "$CLI" import "$WORK/a.json" -o "$WORK/R.rrm" 2>"$WORK/err-a" &
    first=$!
    "$CLI" import "$WORK/b.json" -o "$WORK/R.rrm" 2>"$WORK/err-b" &
    second=$!
    wait $first; code_a=$?
    wait $second; code_b=$?
    cmp -s "$WORK/R.rrm" "$WORK/A.rrm" || cmp -s "$WORK/R.rrm" "$WORK/B.rrm" || fail "round $round: a mixed result"
    for side in a b; do
        code=code_$side
        case ${!code} in
        0) ;;
        2) grep -q "R.rrm redigeras av .* på $(uname -n) sedan" "$WORK/err-$side" ||
            fail "round $round: refused without the holder: $(cat "$WORK/err-$side")" ;;
        *) fail "round $round: exit ${!code}: $(cat "$WORK/err-$side")" ;;
        esac
    done
    [ "$code_a" -eq 0 ] || [ "$code_b" -eq 0 ] || fail "round $round: both refused"
done
[ ! -e "$WORK/.~belmora.R.rrm#" ] || fail "a lock stayed after the rounds"
rm -f "$WORK/.~belmora.P.trm#" "$WORK/.~belmora.Q.trm#"
leftovers=$(find "$WORK" -name '.~belmora.*' -o -name '.belmora-*')
[ -z "$leftovers" ] || fail "files left beside the catalogues: $leftovers"

finish
