#pragma once
// How the main window's operations reach a kind's rows: one branch for the kinds whose rows
// hold numbers shown as texts (pipes and valves), one for those whose rows are the texts.
// What differs between the kinds of a branch is read from the kind's description; check, sort
// and write are the catalogue's, the same for every kind and for belmora-cli.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "materials/catalogue.h"
#include "materials/kinds.h"
#include "materials/numbers.h"
#include "platform/file_io.h"
#include "platform/ports.h"
#include "platform/widgets.h"
#include "workspace/document.h"

namespace belmora {

// What the main window lends a kind's branch: the document, the controls the branch reads or
// fills, the ports, and the window's own steps after a read or a write.
struct KindBranchContext {
    Document& doc;
    Grid& grid;
    const ComboBox& fileNameBox;
    const EditBox& drivePressureBox;
    Platform platform;
    const DecimalMode& decimalMode;
    // Set by every check: whether it refused the rows.
    bool& checkFailed;
    // The file named in the file-name box, with the given extension.
    std::function<std::string(const std::string& extension)> boxFilePath;
    // The window's writer of a material file; false when nothing was written.
    FileWriter writeFile;
    // The save button's caption after a read: whether the file is saved under its name.
    std::function<void()> refreshSaveCaption;
    // The buttons' states after the rows or their file changed.
    std::function<void()> refreshButtons;
};

class KindBranch {
public:
    KindBranch(KindBranchContext context, const KindDescription& kind) : context(std::move(context)), kind(kind) {}
    virtual ~KindBranch() = default;

    // The grid shape of the kind (a step of the kind selection).
    virtual void prepareGrid() = 0;
    void writeHeaders();
    // The reader of the file named in the file-name box.
    virtual void read() = 0;
    // The kind's check and sort of the document's rows, as a save runs them: false, after the
    // refusal is shown, when the check refuses the rows. Sets the check-failed flag.
    bool checkAndSort();
    virtual void show() {}
    // Saves the document's rows into the file of the box's name by the catalogue's one save:
    // check, with `sorts` the sort, `rowsTidied`, the kind's writer. False when the rows are
    // refused (the refusal shown) or nothing was written: someone else saved the file
    // meanwhile and the user keeps their file (and the edits stay unsaved).
    [[nodiscard]] bool save(bool sorts, const std::function<void()>& rowsTidied = {});
    // A keystroke in a data cell; `converted` went through the decimal conversion.
    virtual void enterCell(int /*col*/, int /*row*/, const std::string& /*converted*/) {}
    // A data cell's number in a form that fits, when its text does not; none for a typed text.
    virtual std::optional<std::string> shorterText(int /*col*/, int /*row*/, const TextFits& /*fits*/) const {
        return std::nullopt;
    }
    virtual void insertRow(int rad) = 0;
    virtual void removeRow(int s) = 0;
    void columnWidths();
    CellPaint paint(int col, int row) const;
    // The rows and fields as shown, as a catalogue, the document left as it is.
    Catalogue shownCatalogue() const;
    // The valves' drive pressure of a file read or imported, into its box in a form the box
    // shows whole.
    void showDrivePressure(float value);

protected:
    // The file of the box's name, to be read; the reader notes it as current where the kind
    // says so.
    std::string pathToRead();
    // False, after the version message, when the file's version is not the kind's.
    bool versionAccepted(int version);
    void refuseVersion(const std::string& message);
    // Shows a save's refusal and sets the check-failed flag.
    void showRefusal(const SaveRefusal& refusal);

    // The decimal conversion of a typed number, as the window's decimal mode has it.
    std::string decimalFormat(const std::string& text) const { return DecimalFormat(text, context.decimalMode); }
    char localeSeparator() const { return context.platform.locale.decimalSeparator(); }
    void beep() { context.platform.sound.beep(); }
    void showMessage(const std::string& message) {
        context.platform.messages.show(MessageKind::Plain, MessageButtons::Ok, message);
    }

    const KindBranchContext context;
    const KindDescription& kind;

private:
    // The document's rows as a save holds them.
    class DocumentRows;

    // The valves' drive pressure as written: empty counts as 0, and the box shows it converted.
    // A value shown shorter than its fixed text is written as read while the box keeps that text.
    float drivePressureToWrite();
    float drivePressureShown() const;

    struct ShownNumber {
        std::string text;
        float value;
    };
    std::optional<ShownNumber> drivePressureShortened_;
};

class NumberKind : public KindBranch {
public:
    using KindBranch::KindBranch;
    void prepareGrid() override;
    void read() override;
    void show() override;
    void enterCell(int col, int row, const std::string& converted) override;
    std::optional<std::string> shorterText(int col, int row, const TextFits& fits) const override;
    void insertRow(int rad) override;
    void removeRow(int s) override;
};

class TextKind : public KindBranch {
public:
    using KindBranch::KindBranch;
    void prepareGrid() override;
    void read() override;
    void insertRow(int rad) override;
    void removeRow(int s) override;

private:
    int columnCount() const { return static_cast<int>(kind.columns.size()); }
};

} // namespace belmora
