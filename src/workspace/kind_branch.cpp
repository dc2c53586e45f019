#include "workspace/kind_branch.h"

namespace belmora {

void KindBranch::writeHeaders() {
    for (size_t c = 0; c < kind.columns.size(); ++c) {
        const auto& headers = kind.columns[c].headers;
        for (size_t r = 0; r < headers.size(); ++r)
            w.StringGrid1.setCell(static_cast<int>(c), static_cast<int>(r), headers[r]);
    }
}

void KindBranch::columnWidths() {
    kind.columnWidths(w.StringGrid1, w.platform().metrics);
}

CellPaint KindBranch::paint(int col, int row) const {
    return kind.paint ? kind.paint(w.StringGrid1, col, row) : CellPaint::Standard;
}

std::string KindBranch::pathToRead() {
    const std::string path = w.boxFilePath(std::string(kind.layout.extension));
    if (kind.notesPathBeforeVersionCheck) w.doc.currentPath = path;
    return path;
}

bool KindBranch::versionAccepted(int version) {
    if (version == kind.layout.version) return true;
    w.beep();
    w.ask(MessageKind::Plain, MessageButtons::Ok, versionMessage(kind.layout, version));
    return false;
}

bool KindBranch::passOrRefuse(const std::optional<std::string>& refusal, bool beeps) {
    w.state.checkFailed = refusal.has_value();
    if (refusal) {
        if (beeps) w.beep();
        w.ask(MessageKind::Plain, MessageButtons::Ok, *refusal);
    }
    return !refusal;
}

} // namespace belmora
