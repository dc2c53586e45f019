#pragma once
// The command line's side of the exchange documents: the file names and options belmora-cli
// takes. The documents themselves are the exchange layer's (exchange/).
#include <string>

#include "exchange/csv.h"
#include "exchange/exchange.h"
#include "exchange/json.h"

namespace belmora::cli {

class Arguments;

using exchange::CsvStyle;
using exchange::ExportForm;

// The layout of a file's extension, without regard to case; a usage Failure for any other.
const RecordLayout& layoutOfPath(const std::string& path);

// --sep, --decimal-comma, --bom, --encoding and --excel (Excel's Swedish CSV: ';', the
// decimal comma, a byte-order mark when written and Windows-1252 when read without one, each
// but the mark overridden by its own option); a usage Failure for a separator that is no
// single character or is a quote or a line break, or an unknown encoding. "tab" and "\t"
// name the tab.
CsvStyle csvStyleOf(const Arguments& arguments);

// The form `format` ("json" or "csv") names with the CSV style of the arguments; a usage
// Failure for another format, or for --sep or --decimal-comma with JSON.
ExportForm exportFormOf(const std::string& format, const Arguments& arguments);

} // namespace belmora::cli
