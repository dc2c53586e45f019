/*
 * Connects a kind's description to the grid and the document. It writes the header cells, widths
 * and paint, chooses the path to read and checks the file's version. DocumentRows lets check, sort
 * and save work on a catalogue copy of the document's rows, and whatever the stage leaves is
 * handed back through takeRows. A save writes through the context and marks the document saved
 * only when that write succeeds. The drive pressure is shown as a text that fits its box, and when
 * that text is shortened the exact value is kept beside it for writing.
 */
#include "workspace/kind_branch.h"

#include <exception>

#include "materials/catalogue.h"
#include "materials/numbers.h"
#include "platform/errors.h"
#include "platform/ports.h"

namespace belmora {

// Header texts fill grid rows 0 to headers.size()-1 of each column, above the document's rows.
void KindBranch::writeHeaders() {
    for (size_t c = 0; c < kind.columns.size(); ++c) {
        const auto& headers = kind.columns[c].headers;
        for (size_t r = 0; r < headers.size(); ++r)
            context.grid.setCell(static_cast<int>(c), static_cast<int>(r), headers[r]);
    }
}

void KindBranch::columnWidths() {
    kind.columnWidths(context.grid, context.platform.metrics);
}

CellPaint KindBranch::paint(int col, int row) const {
    return kind.paint ? kind.paint(context.grid, col, row) : CellPaint::Standard;
}

std::string KindBranch::pathToRead() {
    const std::string path = context.boxFilePath(std::string(kind.layout.extension));
    // With this flag the path is noted before versionAccepted runs, so it stays set even when the
    // version is refused.
    if (kind.notesPathBeforeVersionCheck) context.doc.currentPath = path;
    return path;
}

bool KindBranch::versionAccepted(int version) {
    if (version == kind.layout.version) return true;
    refuseVersion(versionMessage(kind.layout, version));
    return false;
}

void KindBranch::refuseVersion(const std::string& message) {
    beep();
    showMessage(message);
}

class KindBranch::DocumentRows final : public HeldRows {
public:
    explicit DocumentRows(KindBranch& branch) : branch_(branch), doc_(branch.context.doc), kind_(branch.kind) {}
    const KindDescription& kind() const override { return kind_; }
    // A text kind counts no number rows, and a number kind hands out no text rows.
    int numberRowCount() const override { return kind_.numeric() ? doc_.rowCount() : 0; }
    // Straight from the document: a kind without check and sort is saved without a copy.
    std::span<const PackedRow> textRows() const override {
        return kind_.numeric() ? std::span<const PackedRow>() : doc_.textRows();
    }
    void change(const std::function<void(Catalogue&)>& stage) override {
        Catalogue rows = doc_.catalogue(kind_, true);
        // What the stage leaves becomes the rows, also when it fails part way.
        std::exception_ptr failure;
        try {
            stage(rows);
        } catch (...) {
            failure = std::current_exception();
        }
        // Runs even after a failure, and every row the stage changed becomes a change of the edit
        // being made before the failure is rethrown.
        doc_.takeRows(kind_, rows);
        if (failure) std::rethrow_exception(failure);
    }
    const Catalogue& toWrite() override {
        // Kept as a member so the returned reference stays valid after the call. It holds the
        // number rows only, and its drivKvs is replaced by the normalized field.
        head_ = doc_.catalogue(kind_, false);
        if (kind_.layout.drivKvsOffset) head_.drivKvs = branch_.drivePressureToWrite();
        return head_;
    }

private:
    KindBranch& branch_;
    Document& doc_;
    const KindDescription& kind_;
    Catalogue head_;
};

bool KindBranch::checkAndSort() {
    DocumentRows rows(*this);
    // Cleared before each check, and showRefusal sets it again for any refusal.
    context.checkFailed = false;
    return belmora::checkAndSort(rows, context.decimalMode, true, [this](const SaveRefusal& r) { showRefusal(r); });
}

bool KindBranch::save(bool sorts, const std::function<void()>& rowsTidied) {
    DocumentRows rows(*this);
    context.checkFailed = false;
    return saveCatalogue(rows, {.path = context.boxFilePath(std::string(kind.layout.extension)),
                                .mode = context.decimalMode,
                                .sorts = sorts,
                                .refused = [this](const SaveRefusal& r) { showRefusal(r); },
                                .rowsTidied = rowsTidied,
                                .writeFile =
                                    [this](const std::string& path, const std::function<void(ByteSink&)>& produce) {
                                        // When the write reports false, the document keeps its
                                        // unsaved state and the save returns false.
                                        if (!context.writeFile(path, produce)) return false;
                                        context.doc.markSaved(path);
                                        context.refreshButtons();
                                        return true;
                                    },
                                .work = &context.platform.work});
}

void KindBranch::showRefusal(const SaveRefusal& refusal) {
    context.checkFailed = true;
    // A refused pipe or valve row comes with a beep, and so does a row without its key.
    if (kind.numeric() || refusal.rowWithoutKey) beep();
    showMessage(refusal.message);
    if (refusal.rowWithoutKey) {
        // The user writes the name where it is missing.
        context.grid.setSelection(0, kind.fixedRows + *refusal.rowWithoutKey);
        context.grid.requestFocus();
    }
}

void KindBranch::showDrivePressure(float value) {
    ScreenMetrics& metrics = context.platform.metrics;
    const int boxWidth = context.drivePressureBox.width;
    const std::string text =
        fixedWithin(value, 5, 2, [&](const std::string& s) {
            return s.size() <= kCellCharacters && metrics.editBoxShowsWhole(s, boxWidth);
        });
    // The fixed text is read back as it always was; a shorter form would be another number.
    drivePressureShortened_.reset();
    // Reading back the shortened text would give another number, so the exact value is kept and
    // returned while the field still holds that text.
    if (text != fixed(value, 5, 2)) drivePressureShortened_ = ShownNumber{text, value};
    context.doc.setField(Document::Field::DrivePressure, text);
}

float KindBranch::drivePressureToWrite() {
    constexpr auto drive = Document::Field::DrivePressure;
    // When the field still holds the shortened text, it is left alone. Otherwise an empty field
    // becomes "0" and is then reformatted, and each setField is a change of its own.
    if (!drivePressureShortened_ || context.doc.field(drive) != drivePressureShortened_->text) {
        if (context.doc.field(drive).empty()) context.doc.setField(drive, "0");
        context.doc.setField(drive, decimalFormat(context.doc.field(drive)));
    }
    return drivePressureShown();
}

float KindBranch::drivePressureShown() const {
    const std::string& typed = context.doc.field(Document::Field::DrivePressure);
    if (drivePressureShortened_ && typed == drivePressureShortened_->text) return drivePressureShortened_->value;
    // An empty field counts as zero.
    return parseSingle(decimalFormat(typed.empty() ? "0" : typed), localeSeparator());
}

Catalogue KindBranch::shownCatalogue() const {
    Catalogue shown = context.doc.catalogue(kind, true);
    // Gives the same drivKvs toWrite would write, without normalizing the field.
    if (kind.layout.drivKvsOffset) shown.drivKvs = drivePressureShown();
    return shown;
}

} // namespace belmora
