/*
 * Decides from the editor's arguments whether it prints the help, its version or a usage error
 * instead of opening its window. The usage error repeats the whole help text after naming the
 * unknown flag.
 */
#include "app/start_options.h"

namespace belmora {

namespace {

const char* const kHelp = R"(belmora - BELMORA 2.09, redigeringsprogram för materialfiler

Användning:
  belmora [--] [FIL]
  belmora --help | --version

FIL är en materialfil (.rrm, .rvm, .wrm, .trm eller .lab) som öppnas vid start, alltid i
programbiblioteket. Ligger den någon annanstans frågar programmet om den ska kopieras dit
och öppnas där.

Programbiblioteket, där materialfilerna läses och skrivs:
  - biblioteket som miljövariabeln BELMORA_PROGRAM_DIR anger, annars
  - för ett installerat program användarens eget bibliotek
    ($XDG_DATA_HOME/belmora/program, vanligen ~/.local/share/belmora/program), som
    fylls med exempelkatalogerna vid första start, annars
  - biblioteket som programmet ligger i.

Manualen: Manualer/Belmora2.pdf i programbiblioteket, knappen "Manual" i fönstret.
Kommandoradsverktyget för samma filer: belmora-cli --help.
)";

} // namespace

std::optional<StartInformation> startInformation(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        // Arguments are scanned in order and the first option decides. "--help --bogus" gives the
        // help with status 0, while "--bogus --help" gives the error with status 2.
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") return StartInformation{kHelp, 0};
        if (arg == "--version") return StartInformation{"BELMORA 2.09\n", 0};
        // A lone "-" and any argument without a leading dash are passed over as file names, so an
        // option after them still counts.
        if (arg.size() > 1 && arg[0] == '-')
            return StartInformation{"belmora: okänd flagga " + arg + "\n\n" + kHelp, 2};
    }
    return std::nullopt;
}

} // namespace belmora
