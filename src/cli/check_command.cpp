// check: the kind's validation of material files, as the editor runs it before saving.
#include <algorithm>
#include <cstdio>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/exchange.h"
#include "cli/failure.h"
#include "cli/help.h"
#include "platform/console_text.h"

namespace belmora::cli {

namespace {

void check(const std::string& path) {
    Catalogue catalogue = readCatalogue(path, layoutOfPath(path));
    // Only emptiness is tested; the separator the check would give the cells does not matter.
    checkCatalogue(catalogue, DecimalMode::Point);
}

} // namespace

// One file says nothing when it passes; several say each one's result, a failure on standard
// error, and end with the worst code.
int checkCommand(const Args& args) {
    const Arguments a(args, {});
    if (a.helpWanted()) return printHelp("check");
    const std::vector<std::string>& paths = a.somePositionals("Materialfilen (FIL)");
    if (paths.size() == 1) {
        check(paths.front());
        return 0;
    }
    int worst = 0;
    for (const std::string& path : paths) {
        try {
            check(path);
            writeText(stdout, path + ": godkänd\n");
        } catch (...) {
            const auto [code, message] = currentFailure("check");
            worst = std::max(worst, report(code, path + ": " + message));
        }
    }
    return worst;
}

} // namespace belmora::cli
