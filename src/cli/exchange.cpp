#include "cli/exchange.h"

#include "cli/failure.h"

namespace belmora::cli {

const RecordLayout& layoutOfPath(const std::string& path) {
    const RecordLayout* layout = layoutForExtension(extensionOf(path));
    if (!layout)
        usageError("'" + path + "' har ingen materialfils filändelse (.rrm, .rvm, .wrm, .trm, .lab, .lm3, .lm4).");
    return *layout;
}

} // namespace belmora::cli
