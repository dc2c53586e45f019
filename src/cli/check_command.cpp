// check: the kind's validation of a material file, as the editor runs it before saving.
#include "cli/arguments.h"
#include "cli/exchange.h"
#include "cli/commands.h"
#include "cli/help.h"

namespace belmora::cli {

int checkCommand(const Args& args) {
    const Arguments a(args, {});
    if (a.helpWanted()) return printHelp("check");
    const std::string& path = a.positionals(1, "Materialfilen (FIL)")[0];
    Catalogue catalogue = readCatalogue(path, layoutOfPath(path));
    // Only emptiness is tested; the separator the check would give the cells does not matter.
    checkCatalogue(catalogue, DecimalMode::Point);
    return 0;
}

} // namespace belmora::cli
