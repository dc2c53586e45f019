// export: a material file as JSON or CSV, exactly as it is stored, on standard output.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/exchange.h"
#include "cli/help.h"
#include "cli/text_out.h"

namespace belmora::cli {

int exportCommand(const Args& args) {
    const Arguments a(args, {{"--format", true},
                             {"--sep", true},
                             {"--decimal-comma", false},
                             {"--bom", false},
                             {"--excel", false}});
    if (a.helpWanted()) return printHelp("export");
    const std::string path = a.positionals(1, "Materialfilen (FIL)")[0];
    const ExportForm form = exportFormOf(a.value("--format").value_or(a.has("--excel") ? "csv" : "json"), a);
    const RecordLayout& layout = layoutOfPath(path);
    TextOut out(standardOutputSink());
    exchange::exportFile(path, layout, form, out);
    out.flush();
    return 0;
}

} // namespace belmora::cli
