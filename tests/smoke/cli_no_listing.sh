# A belmora-cli built without Qt draws no listings: it reads the command line and the file as
# ever, then says that it cannot draw and writes nothing.
. "$(dirname "$0")/cli_helpers.bash"

expect_success import "$SOURCE_DIR/examples/sources/Panel.trm.json" -o "$WORK/Panel.trm"
refusal='Den här versionen av belmora-cli är byggd utan Qt och kan inte rita utskrifter (listing).'
for args in "--ops" "--pdf $WORK/Panel.pdf" "--pdf -" "--ops --printer 2400,203,3300"; do
    # shellcheck disable=SC2086 # the options are words
    expect_failure 1 "$refusal" listing "$WORK/Panel.trm" $args
    expect_output ''
done
[ ! -e "$WORK/Panel.pdf" ] || fail "a listing was written"
[ -z "$(ls -A "$WORK" | grep '^\.belmora-')" ] || fail "temporary files were left: $(ls -A "$WORK")"

# A kind without a listing has nothing to draw, as in every build.
expect_success import "$SOURCE_DIR/examples/sources/Koppar.wrm.json" -o "$WORK/Koppar.wrm"
expect_success listing "$WORK/Koppar.wrm" --ops
expect_output ''

finish
