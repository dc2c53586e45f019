#pragma once
// Files of a text kind as the tests of every layer write and read them, through the editor's
// own record encoder and decoder.
#include <string>
#include <string_view>
#include <vector>

#include "materials/records.h"
#include "platform/packed_row.h"

namespace belmora::testing {

// A record for each row whose first cell is not empty, as the editor writes them; every record
// carries the information lines and the kind name.
inline std::string textFile(const RecordLayout& layout, const std::vector<std::vector<std::string>>& rows,
                            const std::string& kindName, const std::string& info1 = "Info 1",
                            const std::string& info2 = "Info 2") {
    RecordEncoder records(layout, info1, info2, kindName);
    RowBuilder builder;
    std::string bytes;
    for (const std::vector<std::string>& cells : rows) {
        for (const std::string& cell : cells) builder.add(cell);
        const PackedRow row = builder.take();
        if (!row.cell(0).empty()) bytes += records.text(row);
    }
    return bytes;
}

// The rows of a file of the layout's version, as the editor reads them.
inline std::vector<PackedRow> textRowsOf(const RecordLayout& layout, std::string_view bytes) {
    TextFileDecoder file(layout);
    file.feed(bytes);
    return std::move(file.rows());
}

} // namespace belmora::testing
