#pragma once
// The .xlsx workbook of a catalogue (Office Open XML, as Excel, LibreOffice Calc, gnumeric
// and openpyxl read and write it). The first sheet, named after the kind, holds the table
// of the CSV form: its header row, then a row per record, numbers as numeric cells and texts
// as inline strings. The second, "Katalog", holds what the table has no place for (the kind,
// the kind name, the version, the information lines, drivKvs) as name and value rows: cells
// survive a program that opens and saves the workbook, where document properties would not.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/csv.h"
#include "materials/catalogue.h"

namespace belmora::exchange {

inline constexpr std::string_view kCatalogueSheet = "Katalog";

// The workbook of a catalogue, as the bytes of its file.
std::string xlsxWorkbook(const Catalogue& catalogue);

// What import takes from a workbook: the table of its first sheet as a CSV document, and
// the name and value rows of its sheet "Katalog" when it has one.
struct WorkbookTable {
    std::string place; // "Blad radiator", which messages about the table begin with
    std::string csv;   // line n is the sheet's row n; read with kWorkbookTableStyle
    std::vector<std::pair<std::string, std::string>> catalogueFields;
};
inline const CsvStyle kWorkbookTableStyle{',', false};

// Reads the workbook's table. MalformedInput for a file that is no workbook, unpacks to more
// than the reader takes, or whose table has a formula without a value, an error value, a
// merged cell, or a value outside it (a second table), naming the sheet and the cell.
WorkbookTable readWorkbook(const std::string& inputName, std::string_view bytes);

// The catalogue fields of the sheet "Katalog" into `head` (of the layout the workbook is
// imported for): the kind must be the layout's and the version current.
void applyCatalogueFields(const WorkbookTable& workbook, Catalogue& head);

// Export's workbook of the file at `path`, of `layout`, refused as readCatalogue refuses it.
std::string exportXlsx(const std::string& path, const RecordLayout& layout);

} // namespace belmora::exchange
