# Shared by the cli_*.sh tests: run belmora-cli from the build directory ($1) on files in a
# temporary directory, and collect failures instead of stopping at the first one.
CLI="$1/belmora-cli"
SOURCE_DIR="$2"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0

# A belmora-cli built without Qt draws no listings (the build says so: BELMORA_CLI_DRAWS_LISTINGS=0).
draws_listings() {
    [ "${BELMORA_CLI_DRAWS_LISTINGS:-1}" != 0 ]
}

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run ARGS...: runs the CLI; its output is in $WORK/out, its messages in $WORK/err, its exit code in $rc.
run() {
    "$CLI" "$@" >"$WORK/out" 2>"$WORK/err"
    rc=$?
}

expect_success() {
    run "$@"
    [ "$rc" -eq 0 ] || fail "belmora-cli $*: exit $rc: $(cat "$WORK/err")"
}

# expect_failure CODE MESSAGE ARGS...: exit CODE and exactly MESSAGE on standard error.
expect_failure() {
    local code=$1 message=$2
    shift 2
    run "$@"
    [ "$rc" -eq "$code" ] || fail "belmora-cli $*: exit $rc, expected $code: $(cat "$WORK/err")"
    [ "$(cat "$WORK/err")" = "$message" ] || fail "belmora-cli $*: message '$(cat "$WORK/err")', expected '$message'"
}

# expect_failure_mentioning CODE TEXT ARGS...: exit CODE and TEXT somewhere in the message.
expect_failure_mentioning() {
    local code=$1 text=$2
    shift 2
    run "$@"
    [ "$rc" -eq "$code" ] || fail "belmora-cli $*: exit $rc, expected $code: $(cat "$WORK/err")"
    grep -qF -- "$text" "$WORK/err" || fail "belmora-cli $*: message lacks '$text': $(cat "$WORK/err")"
}

expect_output() {
    local expected=$1
    [ "$(cat "$WORK/out")" = "$expected" ] || fail "output '$(cat "$WORK/out")', expected '$expected'"
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures failure(s)" >&2
        exit 1
    fi
}
