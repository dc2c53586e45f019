/*
 * Holds belmora-cli's help texts, all in Swedish, as raw string literals: one for the program as a
 * whole, and one per command in a map keyed by command name. printHelp prints the one asked for on
 * standard output. The commands call printHelp when their arguments ask for help and return its 0
 * as their own exit code. A name with no entry, including the empty one, falls back to the program
 * text. The texts are data only: the options they describe are parsed and checked by each
 * command's own code, so a change to a command's options needs its text changed by hand.
 */
#include "cli/help.h"

#include <cstdio>
#include <map>
#include <string>

#include "platform/console_text.h"

namespace belmora::cli {

namespace {

// The program-wide text holds a usage line per command, a one-line summary of each, the
// extension-to-kind table, the exit codes and some examples. Its exit codes follow ExitCode in
// failure.h: 0 success, 1 refused by a rule, 2 usage or a file locked by another BELMORA program,
// and 3 file error. Diff ends with 2 for any trouble, which is why the text sends the reader to
// diff's own help. The extension list matches the one layoutOfPath names in its error message.
const char* const kProgram = R"(belmora-cli - BELMORA:s materialfiler från kommandoraden

Användning:
  belmora-cli export FIL [--format json|csv] [--sep TECKEN] [--decimal-comma] [--bom]
                     [--excel]
  belmora-cli export FIL -o UT.xlsx
  belmora-cli import INDATA.json -o FIL [--decimal-comma] [--ignore-lock]
  belmora-cli import INDATA.xlsx -o FIL [--info1 TEXT] [--info2 TEXT] [--kind-name NAMN]
                     [--drivkvs TAL] [--ignore-lock]
  belmora-cli import INDATA.csv -o FIL [--sep TECKEN] [--decimal-comma] [--encoding KOD]
                     [--excel] [--info1 TEXT] [--info2 TEXT] [--kind-name NAMN]
                     [--drivkvs TAL] [--ignore-lock]
  belmora-cli check FIL...
  belmora-cli listing FIL [--ops] [--pdf UT.pdf] [--printer HRES_PX,BREDD_MM,VRES_PX]
                      [--decimal-comma]
  belmora-cli output   --from T/R/RUM --to T/R/RUM --power P --n N
  belmora-cli exponent --from T/R/RUM --power P --to T/R/RUM --target P2
  belmora-cli rerate FIL.trm --to T/R/RUM (-o UT.trm | --in-place | --format json|csv)
                     [--keep-incomplete] [--info1 TEXT] [--info2 TEXT] [--sep TECKEN]
                     [--decimal-comma] [--ignore-lock]
  belmora-cli diff GAMMAL NY [--numeric] [--format text|json|csv] [--sep TECKEN] [--decimal-comma]
  belmora-cli KOMMANDO --help
  belmora-cli --version

Kommandon:
  export    skriver en materialfil som JSON, CSV eller xlsx-arbetsbok
  import    sparar JSON, CSV eller en xlsx-arbetsbok som en materialfil, med slagets kontroll och sortering
  check     kontrollerar materialfiler med slagets regler
  listing   ritar filens utskrift, som PDF eller som ritoperationer
  output    räknar om en radiators effekt till ett annat temperatursystem
  exponent  söker radiatorexponenten n ur effekterna vid två temperatursystem
  rerate    räknar om en radiatorkatalog till ett annat temperatursystem
  diff      visar vad som skiljer två kataloger av samma slag

Materialslaget följer av filändelsen, utan hänsyn till stora och små bokstäver:
.rrm rör värme och kyla, .rvm ventiler, .wrm tappvattenrör, .trm radiatorer,
.lab ljudabsorbenter, .lm3 kanaler, .lm4 kanalböjar.

Slutkoder (diff har egna, se belmora-cli diff --help): 0 klart; 1 avvisat av en regel (slagets kontroll, "Ny effekt måste vara
större", ingen n-faktor hittad, mer än 20 rader för rör eller ventiler); 2 felaktig
användning eller indata, eller en fil som ska skrivas är låst av ett annat BELMORA-program
(redigeringsprogrammet eller en annan belmora-cli); 3 filfel (saknas, kan inte läsas, ingen vanlig fil, annan
formatversion, standard ut eller utfilen kan inte skrivas).

Exempel:
  belmora-cli export Stalror.rrm > Stalror.json
  belmora-cli import Stalror.json -o Stalror.rrm
  belmora-cli export Panel.trm --format csv --sep ';' --decimal-comma > Panel.csv
  belmora-cli import Panel.csv -o Panel.trm --sep ';' --decimal-comma
)";

// Holds the per-command texts keyed by the name passed to printHelp. The string_view keys point at
// string literals, which last for the whole program, so they never dangle. There are eight
// entries: export, import, check, listing, output, rerate, diff and exponent. Each text repeats
// its command's usage lines from kProgram and explains its options and results. The output and
// exponent examples use the same two systems and powers, so each printed result is the other's
// input (n 1,3 gives 1932 W, and 1932 W gives 1.3000). Keep them consistent if either changes.
const std::map<std::string_view, const char*> kCommands{
    {"export", R"(belmora-cli export FIL [--format json|csv] [--sep TECKEN] [--decimal-comma] [--bom]
                   [--excel]
belmora-cli export FIL [--format xlsx] -o UT.xlsx

Skriver materialfilens innehåll på standard ut, exakt som det är lagrat. Filen läses
som redigeringsprogrammet läser den: formatversionen kontrolleras och bara hela poster
räknas.

JSON (standard) har fälten kind, kindName (materialnamnet som redigeringsprogrammet läser
det: i första posten, för kanaler och böjar i sista; saknas för tappvattenrör), version, info (de två informationsraderna), drivKvs (bara ventiler),
columns och rows. Dim är ett heltal, övriga tal det kortaste decimaltal som läses
tillbaka till samma värde i enkel precision, texter är strängar i UTF-8.

Tal som lagras som text (tappvattenrör, radiatorer, absorbenter, kanaler och böjar)
skrivs som JSON-tal när texten är ett tal i JSON:s form utan exponent: ett minustecken
eller inget, heltalsdelen utan inledande nollor, en punkt och decimaler eller inget
("600", "1.28", "0.30", "2.0"). Talet har exakt den lagrade texten. Andra texter ("1,30",
" 600", "..00", "1e3") skrivs som strängar, så att inget ändras. En tom cell i en sådan
kolumn (absorbenternas grupprubriker, tomma radiatorceller) skrivs som null.

CSV har en rubrikrad med kolumnnamnen och en rad per post, citerade enligt RFC 4180,
med CRLF som radslut; informationsraderna, materialnamnet och drivKvs ingår inte.
--sep väljer fältavgränsare (standard ','; tab eller '\t' ger tabbtecken).
--decimal-comma ger varje tal decimalkomma: rörens och ventilernas tal och de lagrade
texter som är tal enligt ovan. En lagrad text som är ett tal med det andra
decimaltecknet (en "1,30" utan --decimal-comma, så som redigeringsprogrammet i kommaläge
sparar tappvattenrör) skrivs som det tal konstruktionsprogrammen läser, med tabellens
decimaltecken ("1.30"). Andra texter skrivs som de är lagrade. För slag med tal som text
får avgränsaren inte kunna stå i ett tal (en siffra, '-' eller decimaltecknet): ',' med
--decimal-comma avvisas, använd ';'.
--bom skriver ett UTF-8-BOM först, så att Excel läser tabellen som UTF-8.
--excel är Excels svenska CSV i ett ord: --format csv --sep ';' --decimal-comma --bom.

xlsx (med --format xlsx eller när -o slutar på .xlsx) skriver en arbetsbok till filen
UT.xlsx. Första bladet heter som slaget och har CSV-formens tabell: rubrikraden och en rad
per post, tal som talceller och texter som textceller. Bladet Katalog har det tabellen
saknar: kind, kindName, version, info1, info2 och drivKvs, ett namn och ett värde per rad.

Exempel:
  belmora-cli export Stalror.rrm > Stalror.json
  belmora-cli export Panel.trm --format csv --sep ';' --decimal-comma > Panel.csv
  belmora-cli export Panel.trm --excel > Panel.csv
  belmora-cli export Panel.trm -o Panel.xlsx
)"},
    {"import", R"(belmora-cli import INDATA.json -o FIL [--decimal-comma] [--ignore-lock]
belmora-cli import INDATA.csv -o FIL [--sep TECKEN] [--decimal-comma] [--encoding KOD]
                   [--excel] [--info1 TEXT] [--info2 TEXT] [--kind-name NAMN]
                   [--drivkvs TAL] [--ignore-lock]
belmora-cli import INDATA.xlsx -o FIL [--info1 TEXT] [--info2 TEXT] [--kind-name NAMN]
                   [--drivkvs TAL] [--ignore-lock]

Sparar en katalog i export-kommandots JSON- eller CSV-form som FIL (slaget ges av
filändelsen), så som redigeringsprogrammets Spara gör: slagets kontroll, dess sortering
och dess skrivning. Underkänns raderna skrivs meddelandet och ingenting sparas. En ny fil
ersätter den gamla först när den är färdigskriven. INDATA '-' läser standard in.
Medan FIL skrivs är den låst för andra BELMORA-program. Är den redan låst (öppen i
redigeringsprogrammet eller under skrivning av en annan belmora-cli) skrivs ingenting,
meddelandet säger vem som har den och slutkoden blir 2; --ignore-lock skriver ändå.
--format json|csv väljer formen; utan det är den CSV när INDATA slutar på .csv eller
.tsv (då med tabbtecken som avgränsare) och annars JSON. Styrtecken utom tabb och
radbrytningar avvisas i alla texter, i JSON också som escape-sekvens ("\u0000").

Texter längre än sitt fält kortas; tecken som Windows-1252 saknar avvisas. En helt tom
rad sparas inte; en rad med värden men tom första kolumn (beteckning, material, dimension
eller fritt mått) avvisas med rad och kolumn, och ingenting sparas.

JSON: slaget i kind ska stämma med filändelsen, ventiltypen ges av kindName. I kolumner
med tal som text tas ett JSON-tal som den text det är skrivet med, en sträng som den
står och null som en tom cell. Ett tal med samma värde som samma cell (rad och kolumn) i
FIL behåller FIL:s text, så att ett dokument som gått genom till exempel jq (som skriver
0.90 som 0.9) sparas tillbaka byte för byte. --decimal-comma: tappvattenrörens kontroll ger talen decimalkomma i stället för
decimalpunkt.

CSV: rubrikraden ska ha var och en av slagets kolumner (som export skriver dem) en gång,
i valfri ordning; varje rad ska ha lika många fält som rubrikraden. En UTF-8-BOM, CRLF
eller LF som radslut, citerade fält med avgränsare, dubblerade citattecken och
radbrytningar, tomma fält och tomma rader går bra. --sep och --decimal-comma som för
export (--sep tab för tabbtecken). Ett tal får ha blanksteg eller hårt blanksteg mellan
tusental ("1 200,5") och minustecknet U+2212 ("5E−05"). Rörens och ventilernas fält
måste vara tal (Dim ett heltal; tomt fält är 0). I kolumner med tal som text blir ett
tal decimalpunkt när det lagras ("1,2" blir "1.2" med --decimal-comma), citerat eller
inte; en text som inte är ett tal lagras som den står. Ett tal med den andra formens
decimaltecken eller tusentalsavgränsare ("1.000" med --decimal-comma, "1,5" och "1,000"
utan) avvisas i varje kolumn med tal: konstruktionsprogrammen läser komma och punkt som
decimaltecken, så "1.000" vore 1 och inte 1000.
Ett tal med samma värde som samma cell (rad och kolumn) i FIL behåller FIL:s text, så
att "10.0" eller "1,30" finns kvar när kalkylprogrammet skriver 10 eller 1,3.
Ett fel nämner rad och kolumn, och ingenting sparas. Tappvattenrörens kontroll ger
decimalpunkt. Med --sep ',' och --decimal-comma (gnumerics svenska CSV) ska ett tal med
decimalkomma stå inom citattecken ("1,2").
--encoding utf-8 (standard) eller windows-1252: tabellens teckentabell. Excels
semikolonavgränsade CSV sparas i Windows-1252; en byte som inte är UTF-8 avvisas annars
med rad och kolumn. En tabell som börjar med UTF-8-BOM läses alltid som UTF-8.
--excel läser Excels svenska CSV: --sep ';' --decimal-comma, och Windows-1252 när tabellen
inte har något BOM.

xlsx (när INDATA slutar på .xlsx, eller med --format xlsx): första bladets tabell läses som
CSV-formens, med rubrikraden i den första raden som har ett värde; talceller, textceller,
delade texter och formlers sparade värden läses, formatering lämnas därhän. En formel utan
sparat värde, ett felvärde, sammanfogade celler i tabellen och värden utanför tabellen (en
andra tabell) avvisas med blad och cell ("Blad radiator, cell C7: ..."). Ett tal med fler
än 15 siffror läses med de 15 som kalkylprogram håller. Bladet Katalog, om det finns, ger
informationsraderna, materialnamnet och drivKvs; flaggorna nedan går före. En arbetsbok
som packas upp till mer än 256 MiB läses inte.

CSV har ingen plats för informationsraderna, materialnamnet och drivtrycket. De tas från
FIL om den finns (katalogen som ersätts), annars är informationsraderna tomma, drivKvs 0
och materialnamnet slagets eget. Flaggorna går före:
  --info1 TEXT, --info2 TEXT  informationsraderna
  --kind-name NAMN            ventiltypen för .rvm (Stryp, Styr, FastKv, Diff eller Avst;
                              krävs när FIL inte finns), materialnamnet för kanaler och böjar
  --drivkvs TAL               ventilfilens drivKvs

Exempel:
  belmora-cli export Stalror.rrm > Stalror.json
  belmora-cli import Stalror.json -o Stalror.rrm
  belmora-cli export Panel.trm --format csv --sep ';' --decimal-comma > Panel.csv
  belmora-cli import Panel.csv -o Panel.trm --sep ';' --decimal-comma
  belmora-cli import Panel.csv -o Panel.trm --excel
  belmora-cli import Panel.xlsx -o Panel.trm
  belmora-cli import Nya.csv -o Styrvent.rvm --kind-name Styr --info1 "Styrventiler"
)"},
    {"check", R"(belmora-cli check FIL...

Kontrollerar filens rader med slagets regler, som redigeringsprogrammet gör innan det
sparar. Underkänns de skrivs slagets meddelande och slutkoden blir 1. Med flera filer
skrivs varje fils resultat, "FIL: godkänd" på standard ut eller "FIL: meddelandet" på
standard fel, och slutkoden är den värsta (3 för filfel, 2 för fel i användningen, 1 för
underkända rader). Rör, ventiler
och tappvattenrör har kontroller; radiatorer, absorbenter, kanaler och böjar godkänns
alltid.

Exempel:
  belmora-cli check Styrvent.rvm
  belmora-cli check *.rvm *.rrm
)"},
    {"listing", R"(belmora-cli listing FIL [--ops] [--pdf UT.pdf] [--printer HRES_PX,BREDD_MM,VRES_PX]
                    [--decimal-comma]

Ritar filens utskrift, som redigeringsprogrammets Utskrift skriver ut den.
  --pdf UT.pdf       skriver utskriften till en PDF-fil (- för standard ut); en fil
                     som fanns finns kvar oförändrad om skrivningen misslyckas; sidan
                     är ett A4-papper (Letter om språkinställningen mäter i amerikanska
                     enheter) med skrivarens utskrivbara yta i mitten
  --ops              skriver varje ritoperation på en rad: page N när en sida börjar
                     och text X Y "TEXT" (bildpunkter; " och \ får ett \ före,
                     styrtecken skrivs \r, \n, \t eller \xHH)
  --printer H,B,V    skrivarens geometri: bredd i bildpunkter, utskrivbar bredd i mm
                     och höjd i bildpunkter (standard 4800,203,6600);
                     teckenstorleken är 12
  --decimal-comma    absorbenternas bandvärden skrivs med decimalkomma

Ventiler ritas i layouten för ventiltypen som filen anger. Tappvattenrör, kanaler och
böjar har ingen utskrift; då ritas ingenting.

Exempel:
  belmora-cli listing Radvent.rvm --ops
  belmora-cli listing Panel.trm --pdf Panel.pdf
)"},
    {"output", R"(belmora-cli output --from T/R/RUM --to T/R/RUM --power P --n N

Räknar om effekten P (W) hos en radiator vid temperatursystemet --from (tillopps-,
retur- och rumstemperatur i hela grader) till systemet --to, med radiatorexponenten
n, och skriver den nya effekten i hela watt. P och n får skrivas med decimalkomma
eller decimalpunkt.

Exempel:
  belmora-cli output --from 55/45/20 --to 80/60/20 --power 1000 --n 1,3
  (skriver 1932)
)"},
    {"rerate", R"(belmora-cli rerate FIL.trm --to T/R/RUM -o UT.trm [--keep-incomplete] [--info1 TEXT] [--info2 TEXT]
                   [--ignore-lock]
belmora-cli rerate FIL.trm --to T/R/RUM --in-place [--keep-incomplete] [--info1 TEXT] [--info2 TEXT]
                   [--ignore-lock]
belmora-cli rerate FIL.trm --to T/R/RUM --format json|csv [--sep TECKEN] [--decimal-comma]
                   [--keep-incomplete] [--info1 TEXT] [--info2 TEXT]

Räknar om varje radiator i FIL.trm till temperatursystemet --to (tillopps-, retur- och
rumstemperatur i hela grader): raden får den effekt som output-kommandot och
omräkningsfönstret ger ur radens egen effekt (MaxEffekt), dess system (TilloppTemp,
ReturTemp, RumsTemp) och dess exponent (NFaktor), och det nya systemets tre
temperaturer. Radens övriga celler står kvar. Framledningen måste vara högre än returen
och returen högre än rumstemperaturen, och varje temperatur måste rymmas i sitt fält (5
tecken); annars avvisas --to innan någon rad räknas om.
  -o UT.trm          sparar resultatet som UT.trm, med slagets kontroll och sortering
                     som import; UT.trm får inte vara FIL.trm och inte - (en
                     materialfil är binär)
  --in-place         skriver över FIL.trm (en ny fil ersätter den först när den är
                     färdigskriven)
  --format json|csv  skriver de omräknade raderna på standard ut i export-kommandots
                     form i stället för att spara; --sep och --decimal-comma som för export
  --keep-incomplete  behåller rader som inte kan räknas om oförändrade
  --ignore-lock      skriver UT.trm eller FIL.trm även när ett annat BELMORA-program
                     har den låst (annars skrivs ingenting och slutkoden blir 2)
  --info1, --info2   ger informationsraderna dessa texter

Utan --info1 och --info2 får en informationsrad som anger ett system som raderna hade
(tre hela tal med snedstreck och därefter °C, som i "vid 55/45/20 °C") det nya systemet
i stället, när ingen rad står kvar vid det gamla.

En rad som inte kan räknas om (effekt, temperatur eller exponent saknas eller är inget
tal, framledningen är inte högre än returen eller returen inte högre än rummet,
n-faktorn är inte större än 0, eller den nya effekten ryms inte i fältet) nämns på
standard fel med radnummer, beteckning och skäl. Då skrivs ingenting och slutkoden blir
1, om inte --keep-incomplete är given.

Exempel:
  belmora-cli rerate Panel.trm --to 45/35/20 -o Panel-45.trm
  belmora-cli rerate Panel.trm --to 45/35/20 --format csv --sep ';' --decimal-comma
)"},
    {"diff", R"(belmora-cli diff GAMMAL NY [--numeric] [--format text|json|csv] [--sep TECKEN]
                     [--decimal-comma]

Jämför två materialfiler av samma slag och skriver varje skillnad på standard ut.
Slutkod 0 när de har samma katalog, 1 när de skiljer sig och 2 vid problem (filer av
olika slag, en fil som saknas eller inte kan läsas, felaktig användning), som diff gör.

Raderna paras ihop med slagets nyckel: dimensionen för rör, ventiler, tappvattenrör och
kanaler, beteckningen för radiatorer, materialet för absorbenter (även grupprubriker)
och det fria måttet för böjar. En nyckel som finns flera gånger paras i ordning: den
första med den första. Skillnader i informationsraderna, materialnamnet och (ventiler)
drivtrycket anges också, liksom rader som bara finns i GAMMAL eller bara i NY och, för
en ändrad rad, varje ändrad kolumn som gammal → ny text.
  --numeric          jämför tal som lagras som text efter värde: "1.30" och "1,3" är
                     samma tal
  --format text      (standard) en rad per skillnad:
                       Informationsrad 1: "gammal text" → "ny text"
                       Ändrad rad 2: Beteckning "P2": MaxEffekt "270" → "280"
                       Borttagen rad 3: Beteckning "P3"   (radnummer i GAMMAL)
                       Tillagd rad 3: Beteckning "P4"     (radnummer i NY)
  --format json      fälten kind, key, fields (field, old, new) och rows (change: changed,
                     removed eller added; key, oldRow, newRow och för changed columns)
  --format csv       kolumnerna change, key, oldRow, newRow, column, old, new; en rad per
                     ändrat fält eller ändrad kolumn; --sep väljer avgränsare och
                     --decimal-comma ger talen decimalkomma, som export skriver dem

Exempel:
  belmora-cli diff Panel-2025.trm Panel-2026.trm
  belmora-cli diff --numeric --format csv --sep ';' --decimal-comma Gammal.wrm Ny.wrm > skillnader.csv
)"},
    {"exponent", R"(belmora-cli exponent --from T/R/RUM --power P --to T/R/RUM --target P2

Söker radiatorexponenten n för en radiator som ger P W vid temperatursystemet --from
och P2 W vid systemet --to, och skriver n med fyra decimaler och decimalpunkt. Är
den nya tilloppstemperaturen högre måste P2 vara större än P.

Exempel:
  belmora-cli exponent --from 55/45/20 --power 1000 --to 80/60/20 --target 1932
  (skriver 1.3000)
)"},
};

} // namespace

int printHelp(std::string_view command) {
    // The map's key type is std::string_view, so the argument is looked up as given with no copy;
    // a miss, such as "" for the whole program, selects kProgram.
    auto it = kCommands.find(command);
    // Each literal already ends in a line break, so nothing is appended here. The texts contain
    // non-ASCII characters such as å, ö, → and °, which are handed to writeText exactly as the
    // source stores them.
    writeText(stdout, it == kCommands.end() ? kProgram : it->second);
    // Always 0, so that a command can return printHelp's result directly as its exit code, as
    // exportCommand and importCommand do.
    return 0;
}

} // namespace belmora::cli
