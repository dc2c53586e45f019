// export: a material file as JSON or CSV, exactly as it is stored, on standard output, or as an
// .xlsx workbook.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/exchange.h"
#include "cli/failure.h"
#include "cli/help.h"
#include "cli/text_out.h"
#include "exchange/xlsx.h"
#include "materials/files.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace belmora::cli {

int exportCommand(const Args& args) {
    const Arguments a(args, {{"--format", true},
                             {"--sep", true},
                             {"--decimal-comma", false},
                             {"--bom", false},
                             {"--excel", false},
                             {"-o", true}});
    if (a.helpWanted()) return printHelp("export");
    const std::string path = a.positionals(1, "Materialfilen (FIL)")[0];
    const std::optional<std::string> output = a.value("-o");
    const bool xlsxByName = output && equalsIgnoreCase(extensionOf(*output), ".xlsx");
    // An explicit --format wins. Otherwise --excel gives csv, an -o name ending in .xlsx in any
    // case gives xlsx, and json is the default, so "export P.trm -o P.XLSX" writes a workbook.
    const std::string format = a.value("--format").value_or(a.has("--excel") ? "csv" : xlsxByName ? "xlsx" : "json");
    if (format != "json" && format != "csv" && format != "xlsx")
        usageError("--format tar json, csv eller xlsx, inte '" + format + "'.");
    if (format == "xlsx") {
        // A workbook has no separator, decimal mode or byte-order mark to choose, and it is
        // written atomically to the -o file rather than to standard output.
        for (const char* option : {"--sep", "--decimal-comma", "--bom", "--excel"})
            if (a.has(option)) usageError(std::string(option) + " gäller bara --format csv.");
        if (!output) usageError("--format xlsx skriver en arbetsbok: ange filen med -o UT.xlsx.");
        const RecordLayout& layout = layoutOfPath(path);
        writeFileAtomically(*output, exchange::exportXlsx(path, layout));
        return 0;
    }
    // JSON and CSV go only to standard output; exportFormOf then refuses CSV-only options given
    // with JSON.
    if (output) usageError("-o gäller bara --format xlsx; JSON och CSV skrivs på standard ut.");
    const ExportForm form = exportFormOf(format, a);
    // The options are checked before the path's extension, so a bad option is reported ahead of an
    // unknown file kind.
    const RecordLayout& layout = layoutOfPath(path);
    TextOut out(standardOutputSink());
    exchange::exportFile(path, layout, form, out);
    out.flush();
    return 0;
}

} // namespace belmora::cli
