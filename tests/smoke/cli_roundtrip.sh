# Every sample catalogue survives export and import byte for byte, its export is the JSON
# source it was built from, and every kind exports its columns in their order.
. "$(dirname "$0")/cli_helpers.bash"

for source in "$SOURCE_DIR"/examples/sources/*.json; do
    name=$(basename "$source" .json)
    expect_success import "$source" -o "$WORK/$name"
    if [ -f "$1/examples/$name" ]; then
        cmp -s "$WORK/$name" "$1/examples/$name" || fail "$name differs from the one built in examples/"
    fi
    expect_success export "$WORK/$name"
    cmp -s "$WORK/out" "$source" || fail "export of $name is not its source"
    cp "$WORK/out" "$WORK/$name.json"
    expect_success import "$WORK/$name.json" -o "$WORK/again-$name"
    cmp -s "$WORK/$name" "$WORK/again-$name" || fail "export and import changed $name"
done

# The CSV header of each kind, from a sample of that kind.
while read -r sample header; do
    expect_success export "$WORK/$sample" --format csv
    [ "$(head -n 1 "$WORK/out")" = "$header"$'\r' ] || fail "$sample: CSV header $(head -n 1 "$WORK/out")"
done <<'KINDS'
Radvent.rvm Dim,InvDiam,Kvs,MinKv,MaxKv,MinFlode,MaxFlode,MinTryck,MaxTryck,Ksi
Stalror.rrm Dim,InvDiam,MaxR,Ytrahet,KsiBojar
Koppar.wrm Dim,InvDiam,Ytrahet,KsiBojar,KvUtbFord,KvEjUtbFord,KvUtbKoppl,KvEjUtbKoppl,VvUtbFord,VvEjUtbFord,VvUtbKoppl,VvEjUtbKoppl,VvcUtb,VvcEjUtb
Panel.trm Beteckning,Hojd,Bredd,MaxEffekt,Vattenvolym,TilloppTemp,ReturTemp,RumsTemp,NFaktor
Absorbent.lab Material,Abs125,Abs250,Abs500,Abs1000,Abs2000,Abs4000
Kanaler.lm3 Dimension,Isol,C1,a1_63,a2_63,a1_125,a2_125,a1_250,a2_250,a1_500,a2_500,a1_1k,a2_1k,a1_2k,a2_2k,a1_4k,a2_4k,a1_8k,a2_8k
Bojar.lm4 FrittMatt,IsolMin,Oisol_63,In_63,Ut_63,Oisol_125,In_125,Ut_125,Oisol_250,In_250,Ut_250,Oisol_500,In_500,Ut_500,Oisol_1k,In_1k,Ut_1k,Oisol_2k,In_2k,Ut_2k,Oisol_4k,In_4k,Ut_4k,Oisol_8k,In_8k,Ut_8k
KINDS

# Bytes that Windows-1252 leaves unassigned come back as they were.
cp "$WORK/Sektion.trm" "$WORK/odd.trm"
printf '\x81\x8d\x8f\x90\x9d' | dd of="$WORK/odd.trm" bs=1 seek=3 conv=notrunc 2>/dev/null
expect_success export "$WORK/odd.trm"
cp "$WORK/out" "$WORK/odd.json"
expect_success import "$WORK/odd.json" -o "$WORK/odd-again.trm"
cmp -s "$WORK/odd.trm" "$WORK/odd-again.trm" || fail "unassigned Windows-1252 bytes did not survive"

# A duct or bend file whose records carry different kind names keeps the last record's name,
# as the editor's reader does, through export and import.
while read -r sample recordSize nameOffset; do
    cp "$WORK/$sample" "$WORK/mixed-$sample"
    last=$(($(stat -c %s "$WORK/$sample") - recordSize))
    printf '\x06kanal2' | dd of="$WORK/mixed-$sample" bs=1 seek=$((last + nameOffset)) conv=notrunc 2>/dev/null
    expect_success export "$WORK/mixed-$sample"
    grep -q '^  "kindName": "kanal2",$' "$WORK/out" || fail "$sample: export did not take the last record's kind name"
    cp "$WORK/out" "$WORK/mixed.json"
    expect_success import "$WORK/mixed.json" -o "$WORK/again-mixed-$sample"
    [ "$(grep -c 'kanal2' <(tr '\0' '\n' <"$WORK/again-mixed-$sample"))" -ge 2 ] ||
        fail "$sample: import did not write the last record's kind name into every record"
done <<'MIXED'
Kanaler.lm3 314 303
Bojar.lm4 356 345
MIXED

finish
