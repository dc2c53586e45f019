# output and exponent run the converter of the output/exponent window.
. "$(dirname "$0")/cli_helpers.bash"

while read -r expected args; do
    expect_success $args
    expect_output "$expected"
done <<'CASES'
1932 output --from 55/45/20 --to 80/60/20 --power 1000 --n 1.3
1932 output --from 55/45/20 --to 80/60/20 --power 1000,0 --n 1,3
518 output --from 80/60/20 --to 55/45/20 --power 1000 --n 1.3
1000 output --from 55/45/20 --to 55/45/20 --power 1000 --n 2.5
1.3000 exponent --from 55/45/20 --power 1000 --to 80/60/20 --target 1932
1.3008 exponent --to 80/60/20 --target 1933 --from 55/45/20 --power 1000
CASES

expect_failure 1 "Ny effekt måste vara större" exponent --from 55/45/20 --power 1000 --to 80/60/20 --target 1000
expect_failure 1 "Ny effekt är för stor: den kräver en n-faktor över 4." \
    exponent --from 55/45/20 --power 1000 --to 80/60/20 --target 100000
expect_failure_mentioning 1 "Nya data måste gälla det varmare systemet" \
    exponent --from 80/60/20 --power 1000 --to 55/45/20 --target 518
expect_failure 1 "Ogiltig flyttalsoperation" output --from 20/20/20 --to 80/60/20 --power 1000 --n 1.3

while IFS='|' read -r message args; do
    expect_failure_mentioning 2 "$message" $args
done <<'CASES'
--from: '55,5' är inte ett giltigt heltal|output --from 55,5/45/20 --to 80/60/20 --power 1000 --n 1.3
--to tar tillopps-, retur- och rumstemperatur som T/R/RUM|output --from 55/45/20 --to 80/60 --power 1000 --n 1.3
--power: effekten anges i hela watt.|output --from 55/45/20 --to 80/60/20 --power 1000,5 --n 1.3
--n: 'n' är inte ett giltigt tal|output --from 55/45/20 --to 80/60/20 --power 1000 --n n
Alternativet --target måste anges.|exponent --from 55/45/20 --power 1000 --to 80/60/20
CASES

finish
