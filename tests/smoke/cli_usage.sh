# The help of the program and of each command, and usage errors with exit code 2.
. "$(dirname "$0")/cli_helpers.bash"

for command in "" export import check listing output exponent rerate diff; do
    expect_success $command --help
    grep -q "^Exempel:" "$WORK/out" || fail "belmora-cli $command --help shows no example"
done
for command in export import; do
    expect_success $command --help
    grep -q "tab.*tabbtecken" "$WORK/out" || fail "belmora-cli $command --help does not name the tab separator"
done
expect_success --help
for command in export import check listing output exponent rerate diff; do
    grep -q "^  $command " "$WORK/out" || fail "belmora-cli --help does not name $command"
done

while IFS='|' read -r message args; do
    expect_failure 2 "$(printf "%b" "$message")" $args
done <<'CASES'
Inget kommando angivet.\nSe belmora-cli --help.|
Okänt kommando: exprot\nSe belmora-cli --help.|exprot a.rrm
Okänt alternativ: --formt\nSe belmora-cli export --help.|export a.rrm --formt csv
--format tar json, csv eller xlsx, inte 'xml'.\nSe belmora-cli export --help.|export a.rrm --format xml
--sep och --decimal-comma gäller bara --format csv.\nSe belmora-cli export --help.|export a.rrm --sep ;
--sep tar ett enda tecken (inte citattecken eller radbrytning), till exempel ';', eller tab för tabbtecken.\nSe belmora-cli export --help.|export a.rrm --format csv --sep ;;
Alternativet --format är angivet två gånger.\nSe belmora-cli export --help.|export a.rrm --format csv --format json
Materialfilen (FIL) saknas.\nSe belmora-cli check --help.|check
Okänt argument: b.rrm\nSe belmora-cli export --help.|export a.rrm b.rrm
'a.txt' har ingen materialfils filändelse (.rrm, .rvm, .wrm, .trm, .lab, .lm3, .lm4).\nSe belmora-cli check --help.|check a.txt
Alternativet -o måste anges.\nSe belmora-cli import --help.|import a.json
Alternativet -o saknar värde.\nSe belmora-cli import --help.|import a.json -o
Ange --ops, --pdf UT.pdf eller båda.\nSe belmora-cli listing --help.|listing a.rvm
CASES

finish
