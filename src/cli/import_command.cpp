// import: a catalogue in the JSON, CSV or .xlsx form of export, saved as the editor's Save would save it.
#include <filesystem>
#include <optional>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/exchange.h"
#include "cli/failure.h"
#include "cli/help.h"
#include "cli/write_lock.h"
#include "exchange/xlsx.h"
#include "materials/files.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace belmora::cli {

namespace {

using exchange::characterLabel;


// The text kind's file that import replaces, whose numbers keep their texts where the document
// has their values. A file that cannot be read has no texts to keep: JSON carries everything
// else the new file needs.
std::optional<Catalogue> replacedTextCatalogue(const std::string& output, const RecordLayout& layout) {
    if (layout.numeric() || !std::filesystem::exists(output)) return std::nullopt;
    try {
        return readCatalogue(output, layout);
    } catch (const BelmoraError&) {
        return std::nullopt;
    }
}

bool endsWith(const std::string& path, const std::string& extension) {
    return path.size() >= extension.size() && equalsIgnoreCase(path.substr(path.size() - extension.size()), extension);
}

// The head of the catalogue being replaced, when there is one: its information lines, kind
// name and drive pressure.
Catalogue headOf(const std::optional<Catalogue>& replaced, const RecordLayout& layout) {
    Catalogue c;
    c.layout = &layout;
    c.header.version = layout.version;
    if (replaced) {
        c.header = replaced->header;
        c.kindName = replaced->kindName;
        c.drivKvs = replaced->drivKvs;
    }
    return c;
}

// What a table has no place for: the information lines, the kind name and the drive pressure
// of `c` (the catalogue replaced, or a workbook's sheet Katalog), and the options, which take
// precedence.
Catalogue csvFrame(const Arguments& a, Catalogue c) {
    const RecordLayout& layout = *c.layout;
    auto textOption = [&](const char* option, std::string& target) {
        if (auto v = a.value(option)) {
            if (auto ch = scanText(*v).firstNotInAnsi)
                refuse(std::string(option) + ": tecknet " + characterLabel(*ch) + " finns inte i teckentabellen Windows-1252.");
            target = *v;
        }
    };
    textOption("--info1", c.header.info1);
    textOption("--info2", c.header.info2);
    if (a.has("--kind-name") && !layout.kindNameOffset) usageError("Tappvattenrör har inget materialnamn (--kind-name).");
    textOption("--kind-name", c.kindName);
    if (layout.family == FileFamily::Valve && !valveKindByName(c.kindName))
        usageError("--kind-name ska ge ventiltypen (" + valveKindNames() + ")" +
                   (c.kindName.empty() ? std::string(".") : ", inte \"" + c.kindName + "\"."));
    if (auto v = a.value("--drivkvs")) {
        if (!layout.drivKvsOffset) usageError("--drivkvs gäller bara ventilfiler.");
        try {
            c.drivKvs = parseSingle(DecimalFormat(*v, DecimalMode::Point), '.');
        } catch (const ConversionError&) {
            usageError("--drivkvs tar ett tal, inte '" + *v + "'.");
        }
    }
    return c;
}

// Saves what `read` reads as the rows come, for a layout saved that way; false when the file
// could not be written, so that the caller reads the document whole and saves it the usual
// way, where a fault of the document is reported before one of the file, and nothing is
// written twice. A fault of the document is thrown as it is.
template <typename Read>
bool importedAsTheRowsCome(const std::string& output, Read&& read) {
    bool documentFailed = false;
    // A fault of the document is told from one of the save by where it was thrown.
    const RowReader readTellingFaults = [&](const TextRowSink& save) {
        bool saveFailed = false;
        const TextRowSink saving = [&](const Catalogue& head, const PackedRow& row) {
            try {
                save(head, row);
            } catch (...) {
                saveFailed = true;
                throw;
            }
        };
        try {
            return read(saving);
        } catch (...) {
            documentFailed = !saveFailed;
            throw;
        }
    };
    try {
        saveCatalogue(readTellingFaults, {.path = output});
        return true;
    } catch (...) {
        if (documentFailed) throw;
        return false;
    }
}

} // namespace

int importCommand(const Args& args) {
    const Arguments a(args, {{"-o", true},
                             {"--format", true},
                             {"--sep", true},
                             {"--decimal-comma", false},
                             {"--encoding", true},
                             {"--excel", false},
                             {"--info1", true},
                             {"--info2", true},
                             {"--kind-name", true},
                             {"--drivkvs", true},
                             {kIgnoreLockOption, false}});
    if (a.helpWanted()) return printHelp("import");
    const std::string input = a.positionals(1, "Indatafilen (INDATA.json, INDATA.csv eller INDATA.xlsx)")[0];
    const std::string output = a.required("-o");
    // A .tsv file is CSV with tabs.
    const bool tsv = endsWith(input, ".tsv");
    const bool csvByName = endsWith(input, ".csv") || tsv;
    const std::string format = a.value("--format").value_or(
        csvByName || a.has("--excel") ? "csv" : endsWith(input, ".xlsx") ? "xlsx" : "json");
    if (format != "json" && format != "csv" && format != "xlsx")
        usageError("--format tar json, csv eller xlsx, inte '" + format + "'.");
    const RecordLayout& outputLayout = layoutOfPath(output);
    InputDocument::endQuietlyWhenCutShort();
    // Held from the read of the catalogue replaced until the new one is in place.
    const CatalogueLock lock = lockForWriting(output, a.has(kIgnoreLockOption));
    if (format == "json") {
        for (const char* option : {"--sep", "--info1", "--info2", "--kind-name", "--drivkvs"})
            if (a.has(option)) usageError(std::string(option) + " gäller bara CSV; i JSON står värdet i dokumentet.");
        for (const char* option : {"--encoding", "--excel"})
            if (a.has(option)) usageError(std::string(option) + " gäller bara CSV; JSON är alltid UTF-8.");
        const std::optional<Catalogue> replaced = replacedTextCatalogue(output, outputLayout);
        const std::vector<PackedRow>* replacedRows = replaced ? &replaced->textRows : nullptr;
        const InputDocument read(input, InputDocument::Bytes::Mapped);
        const std::string_view document = read.text();
        if (savedAsTheRowsCome(outputLayout) &&
            importedAsTheRowsCome(output, [&](const TextRowSink& save) {
                return exchange::catalogueFromJson(input, document, outputLayout, replacedRows, &save);
            }))
            return 0;
        Catalogue catalogue = exchange::catalogueFromJson(input, document, outputLayout, replacedRows);
        saveCatalogue(catalogue,
                      {.path = output, .mode = a.has("--decimal-comma") ? DecimalMode::Comma : DecimalMode::Point});
        return 0;
    }
    if (format == "xlsx")
        for (const char* option : {"--sep", "--decimal-comma", "--encoding", "--excel"})
            if (a.has(option)) usageError(std::string(option) + " gäller bara CSV.");
    CsvStyle style = csvStyleOf(a);
    if (tsv && !a.has("--sep")) style.separator = '\t';
    std::optional<Catalogue> replaced;
    if (std::filesystem::exists(output)) replaced = readCatalogue(output, outputLayout);
    Catalogue head = headOf(replaced, outputLayout);
    // A CSV table's options are looked at before it is read; a workbook's once its sheet
    // Katalog has given what they override.
    Catalogue frame = format == "csv" ? csvFrame(a, head) : Catalogue();
    const InputDocument read(input, InputDocument::Bytes::Mapped);
    std::string_view document = read.text();
    std::string tableName = input;
    exchange::WorkbookTable workbook;
    if (format == "xlsx") {
        workbook = exchange::readWorkbook(input, document);
        exchange::applyCatalogueFields(workbook, head);
        frame = csvFrame(a, std::move(head));
        document = workbook.csv;
        tableName = workbook.place;
        style = exchange::kWorkbookTableStyle;
    }
    const std::vector<PackedRow>* replacedRows = replaced ? &replaced->textRows : nullptr;
    if (savedAsTheRowsCome(outputLayout) && importedAsTheRowsCome(output, [&](const TextRowSink& save) {
            Catalogue catalogue = frame;
            exchange::readCsvRows(tableName, document, style, catalogue, replacedRows, &save);
            return catalogue;
        }))
        return 0;
    Catalogue catalogue = frame;
    exchange::readCsvRows(tableName, document, style, catalogue, replacedRows);
    // --decimal-comma says how the table writes its numbers; they are stored with a point.
    saveCatalogue(catalogue, {.path = output});
    return 0;
}

} // namespace belmora::cli
