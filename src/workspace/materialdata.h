#pragma once
// The main window's logic `TMaterialdata`: the controls' states and every handler of the main
// window. What is edited is its document; the Qt window only shows this state and forwards events.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/hostmode.h"
#include "materials/catalogue_lock.h"
#include "materials/files.h"
#include "materials/kinds.h"
#include "materials/numbers.h"
#include "materials/records.h"
#include "platform/ports.h"
#include "platform/widgets.h"
#include "tools/nfaktor.h"
#include "tools/radiator_grid_host.h"
#include "workspace/cell_block.h"
#include "workspace/document.h"

namespace belmora {

class KindBranch;
struct KindBranchContext;
class LongWork;

// The labels of the About dialog, set each time it is opened.
struct AboutTexts {
    std::string ProductName;
    std::string Version;
    std::string Kommentar;
};

class TMaterialdata : public RadiatorGridHost, public RadiatorCatalogue {
public:
    // `programDir`: where the design programs and the material files live.
    // `args`: the command-line arguments after the program name.
    TMaterialdata(Platform platform, const std::string& programDir, std::vector<std::string> args);
    ~TMaterialdata() override;

    // ---- Controls -------------------------------------------------------------------------
    Control Spara, Radera, TaBort, LaegTill, Utskrift, Avsluta;
    Control GroupBox2, KvTrycket, InmatnHlpButton, MtrlVal, GroupBox1;
    Control SpeedButton1, SpeedButton2, Label1, Path;
    // Catalogues to and from spreadsheets and other programs' documents.
    Control Importera, Exportera;
    ComboBox ComboBox1;
    EditBox Edit2, Inform1, Inform2;
    RadioButton StrypVentilButton, StyrVentilButton, FastKvButton, DiffTrycksButton, AvstButton,
        RoerButton, TappRorButton, RadiatorButton, AbsorbentButton, KanalButton, BojKanalButton;
    Grid StringGrid1;
    std::string Caption;
    std::string ManualFil;
    AboutTexts About;

    // The radio button of each kind, in the order of KindId.
    RadioButton& button(KindId kind);
    std::vector<RadioButton*> kindButtons();

    // ---- Requests to the view -------------------------------------------------------------
    std::function<void()> onCaptionChanged;
    std::function<void()> onShowAbout;
    std::function<void()> onShowBuilder;
    std::function<void()> onHideBuilder;
    std::function<void()> onRepaint;

    // ---- Event boundary -------------------------------------------------------------------
    // Runs a user event: a failure stops the handler and its message is shown.
    void handleEvent(const std::function<void()>& event);

    // ---- Handlers ---------------------------------------------------------------------------
    void FormActivate();
    // The unsaved-changes question on closing; false keeps the window open.
    bool FormClose();
    void FormConstrainedResize();
    // The Delete key while the grid itself (not its cell editor) has the focus.
    void GridDeleteKey();
    void SparaClick();
    void RaderaClick();
    void TaBortClick();
    void LaegTillClick();
    void UtskriftClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void InmatnHlpButtonClick();
    // Importera…, once a document is picked: its rows (a workbook, a CSV table, JSON) replace
    // those shown, with the information lines it carries, as one edit that Ctrl+Z takes back and
    // Spara saves; a document refused changes nothing, and the message names its line or cell.
    void ImporteraFrom(const std::string& path);
    // Exportera…, once a file is named: the rows as shown, saved or not, as a document of the
    // form the name says; a CSV table in Excel's Swedish form with `excelCsv`, else with ','.
    void ExporteraTo(const std::string& path, bool excelCsv);
    void ComboBox1Click();
    void ComboBox1Change();
    void ComboBox1Exit();
    void Edit2Change();
    void Edit2Exit();
    // Both information lines share this handler; `line` tells which box changed.
    void Inform1Change(Document::Field line);
    void StringGrid1SetEditText(int col, int row, const std::string& value);
    void StringGrid1SelectCell(int col, int row);
    CellPaint StringGrid1DrawCell(int col, int row) const;

    // ---- Procedures ----------------------------------------------------------------------
    void KnappEnabled();
    void UppdatComboBox();
    void CaptionSparaKnapp();
    void IsFileNamePossible();
    // The unsaved-changes question before the kind changes; false when the edits could not
    // be saved, so that the previous kind stays with its rows.
    bool SkallDataSparas();
    void ComboBoxKomplettering();
    void KolumnBredd();
    void LaegTillRad(int rad) override;
    std::string DecimalFormat(const std::string& text) const override;
    // Reads the file named in the file-name box with the selected kind's reader.
    void readSelectedKind();

    // ---- The lock of the file shown ---------------------------------------------------------
    // True while the file shown is one another BELMORA holds: it is shown as it is, and
    // nothing is changed or written here.
    bool readOnly() const { return readOnly_; }
    // Shows the file again when its holder has saved it since it was read here (read-only only);
    // a file that cannot be looked at now is looked at the next time.
    void followHeldFile();

    // ---- Blocks of cells, undo and redo -------------------------------------------------------
    std::string copyBlock(const CellBlock& block) const { return blockAsTabSeparated(StringGrid1, block); }
    std::string copyBlockAsHtml(const CellBlock& block) const { return blockAsHtmlTable(StringGrid1, block); }
    // Enters a tab-separated block at the cell as if each cell were typed, adding the rows it
    // needs at the end. A block that breaks a rule of the kind is refused whole, with its
    // message. The block pasted, none when nothing was.
    std::optional<CellBlock> pasteBlock(int col, int row, const std::string& text);
    // Empties the block's data cells as if each were typed empty.
    void clearBlock(const CellBlock& block);
    void undo();
    void redo();
    bool canUndo() const { return doc.canUndo(); }
    bool canRedo() const { return doc.canRedo(); }
    void writeRadiatorRows(const std::function<void()>& write) override;

    // ---- What is edited, and the window's own state ------------------------------------------
    Document doc;
    struct State {
        std::string programDir;
        DecimalMode decimalMode = DecimalMode::Point;
        HostMode hostMode;
        std::string fileMask;
        bool checkFailed = false;
        bool nameAccepted = false;
    } state;

    const ProgramDirectory& directory() const { return dir_; }
    Platform& platform() { return platform_; }
    char localeSeparator() const;
    // The selected kind: the checked kind button, if any.
    std::optional<KindId> selectedKind() const;
    KindBranch& branch(KindId kind);

    // Messages of the logic, each after the default beep where the system beeps.
    void beep();
    Answer ask(MessageKind kind, MessageButtons buttons, const std::string& text);
    // The first data row of the grid.
    int firstDataRow() const { return StringGrid1.fixedRows(); }

    // RadiatorGridHost
    Grid& radiatorGrid() override { return StringGrid1; }
    void writeRadiatorCell(int col, int row, const std::string& text) override {
        doc.writeCell(col, row - firstDataRow(), text);
    }
    bool radiatorKindSelected() const override;

    // RadiatorCatalogue
    bool showsRadiatorRows() const override;
    std::vector<RerateRefusal> rerateRadiatorRows(const TemperatureSystem& target) override;

    // The common steps of every kind's radio button.
    void selectKind(KindId kind);
    // The box that shows a field of the document.
    EditBox& fieldBox(Document::Field f);

private:
    void FormCreate();
    // What the kinds' branches reach of this window.
    KindBranchContext branchContext();
    // The path of the file named in the file-name box, with the kind's extension.
    std::string boxFilePath(const std::string& extension) const;
    // The kinds' writers go through this: the document's writer, which asks whether a file
    // someone else saved while it was being written is to be replaced. False, with nothing
    // written, when the user keeps their file.
    [[nodiscard]] bool writeMaterialFile(const std::string& path, const std::function<void(ByteSink&)>& produce);

    void wireControls();
    void placeControls();
    void applyHostMode();
    void openCommandLineFile();
    // Said once at start, before the first save would be refused: the design programs read
    // only the program directory, so a user who may not write there cannot save at all.
    void tellWhenProgramDirectoryIsNotWritable();
    // A command-line file `arg` outside the program directory is copied to `path` there, where
    // the design programs read it, when the user wants that (and a namesake there replaced).
    // False when the user declined: then no file is opened.
    bool bringIntoProgramDirectory(const std::string& arg, const std::string& path);
    void refreshCaption();
    // A field of the document changed, by the user or the program: its box shows it, and the
    // change counts as the box's text change.
    void fieldChanged(Document::Field f);
    // The base names of the kind's files; an unreadable file stops the listing (the names
    // before it are kept).
    void listFiles(const KindDescription& info, std::vector<std::string>& names) const;
    // The kind's check and writer; false when the check refused the rows.
    bool saveByKind(KindId kind, bool sortFirst);
    // The unsaved-changes question, naming `target`, the file Yes writes (empty: the edits have
    // no file yet, and Yes asks for a name instead). Keep: the caller changes nothing.
    enum class EditsAnswer { Save, Discard, Keep };
    EditsAnswer askAboutUnsavedEdits(const std::string& target);
    // Saves the edits before they would be thrown away; false (after saying why) when they
    // could not be saved, so that the caller keeps them.
    bool saveEditsOrExplain(KindId kind, bool sortFirst);
    // The file the kind's writer writes: the name in the file-name box.
    std::string writerPath(KindId kind) const;
    // False when someone else has changed the file since it was read here and the user does
    // not want it replaced (or deleted). A name Windows cannot hold is refused (FileNameError)
    // unless the file is being deleted.
    bool mayReplace(const std::string& path, bool deleting);
    // The question whether a file someone else has changed is to be replaced (or deleted) all
    // the same; true for Yes.
    bool replaceChangedFile(const std::string& path, bool deleting);

    // Takes the lock of the file at `path` before it is shown: true when this editor holds it
    // or the user chose to see it read-only; false (Avbryt) when it is not to be shown, with
    // everything as it was.
    bool claimFile(const std::string& path);
    // The lock a write or deletion of `path` holds: none when this editor holds it already.
    // Throws BelmoraError naming the holder when another BELMORA holds it.
    CatalogueLock lockForWriting(const std::string& path);
    // The lock of another computer's program older than a day: the question whether to remove
    // it, and the attempt after it.
    LockAttempt offerOldLockRemoval(LockAttempt attempt);
    // The file shown is now `path`, with `lock` held here (none where no lock can be made),
    // or read-only while another holds it.
    void showHeldFile(CatalogueLock lock, const std::string& path, bool readOnly);
    // The editor leaves the file it shows: its lock goes.
    void leaveFile();
    void setReadOnly(bool readOnly);
    // Read-only, the box shows the field as it was and the typing is refused (BelmoraError).
    void refuseTypingWhileReadOnly(Document::Field f);
    // FormClose's question; true when the window may close.
    bool mayClose();

    // Puts cells into the grid through the cell entry, rows `rows` from the cell on.
    void enterBlock(int col, int row, const TextRows& rows, LongWork& work);

    Platform platform_;
    ProgramDirectory dir_;
    // The file list's memory of the files' kinds; a const look at the directory fills it.
    mutable FileKindNames kindNames_;
    std::vector<std::string> args_;
    RadioGroup kindGroup_;
    std::array<std::unique_ptr<KindBranch>, kKindCount> branches_;
    bool commandLineOpened_ = false;
    std::optional<KindId> shownKind_; // the kind whose selection ran last
    CatalogueLock lock_;               // of the file shown, while this editor holds it
    std::string shownPath_;            // the file whose lock is held, or that is shown read-only
    bool readOnly_ = false;
};

} // namespace belmora
