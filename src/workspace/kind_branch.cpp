#include "workspace/kind_branch.h"

#include "materials/catalogue.h"
#include "materials/numbers.h"
#include "platform/errors.h"
#include "platform/long_work.h"
#include "platform/ports.h"

namespace belmora {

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

bool KindBranch::check() {
    if (!kind.numeric())
        if (auto row = firstRowWithoutKey(kind, context.doc.textRows())) {
            beep();
            passOrRefuse(rowWithoutKeyMessage(kind, *row + 1), false);
            // The user writes the name where it is missing.
            context.grid.setSelection(0, kind.fixedRows + *row);
            context.grid.requestFocus();
            return false;
        }
    if (!kind.checkNumbers && !kind.checkTexts) return passOrRefuse(std::nullopt, false);
    Catalogue rows = context.doc.catalogue(kind, true);
    const std::optional<std::string> refusal = catalogueRefusal(rows, context.decimalMode);
    context.doc.takeRows(kind, rows); // the check's conversions stay, also when it refuses
    // A refused pipe or valve row comes with a beep.
    return passOrRefuse(refusal, kind.numeric());
}

void KindBranch::sort() {
    if (!kind.sortNumbers && !kind.sortTexts) return;
    Catalogue rows = context.doc.catalogue(kind, true);
    try {
        sortCatalogue(rows, context.decimalMode);
    } catch (const ConversionError&) {
        context.doc.takeRows(kind, rows); // rows exchanged until then stay exchanged
        throw;
    }
    context.doc.takeRows(kind, rows);
}

namespace {

// The records on their way into the file, counted for the indicator of a long save.
class RecordsCounted : public ByteSink {
public:
    RecordsCounted(ByteSink& out, LongWork& work, size_t records) : out_(out), work_(work), records_(records) {}
    void write(std::string_view record) override {
        out_.write(record);
        work_.advance(++written_, records_);
    }

private:
    ByteSink& out_;
    LongWork& work_;
    size_t records_;
    size_t written_ = 0;
};

} // namespace

bool KindBranch::write() {
    const std::string path = context.boxFilePath(std::string(kind.layout.extension));
    Catalogue head = context.doc.catalogue(kind, false);
    if (kind.layout.drivKvsOffset) head.drivKvs = drivePressureToWrite();
    // Record after record into the file, the text rows straight from the document.
    const std::span<const PackedRow> textRows = kind.numeric() ? std::span<const PackedRow>() : context.doc.textRows();
    LongWork work(context.platform.work, "Sparar " + baseNameOf(path) + extensionOf(path));
    const size_t records = head.numberRows.size() + textRows.size();
    const auto produce = [&](ByteSink& out) {
        RecordsCounted counted(out, work, records);
        writeCatalogueRecords(head, textRows, counted);
    };
    if (!context.writeFile(path, produce)) return false;
    context.doc.markSaved(path);
    context.refreshButtons();
    return true;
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
    if (text != fixed(value, 5, 2)) drivePressureShortened_ = ShownNumber{text, value};
    context.doc.setField(Document::Field::DrivePressure, text);
}

float KindBranch::drivePressureToWrite() {
    constexpr auto drive = Document::Field::DrivePressure;
    if (!drivePressureShortened_ || context.doc.field(drive) != drivePressureShortened_->text) {
        if (context.doc.field(drive).empty()) context.doc.setField(drive, "0");
        context.doc.setField(drive, decimalFormat(context.doc.field(drive)));
    }
    return drivePressureShown();
}

float KindBranch::drivePressureShown() const {
    const std::string& typed = context.doc.field(Document::Field::DrivePressure);
    if (drivePressureShortened_ && typed == drivePressureShortened_->text) return drivePressureShortened_->value;
    return parseSingle(decimalFormat(typed.empty() ? "0" : typed), localeSeparator());
}

Catalogue KindBranch::shownCatalogue() const {
    Catalogue shown = context.doc.catalogue(kind, true);
    if (kind.layout.drivKvsOffset) shown.drivKvs = drivePressureShown();
    return shown;
}

bool KindBranch::passOrRefuse(const std::optional<std::string>& refusal, bool beeps) {
    context.checkFailed = refusal.has_value();
    if (refusal) {
        if (beeps) beep();
        showMessage(*refusal);
    }
    return !refusal;
}

} // namespace belmora
