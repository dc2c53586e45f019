/*
 * The material editor's main window: the constructor builds one branch per kind in the kind table
 * (a NumberKind for numeric kinds, a TextKind for the rest), wires each control to its handler and
 * runs FormCreate, and from then on every row operation (read, save, insert, remove, paint, column
 * widths) goes to the branch of the checked kind button. The file shown is held under a catalogue
 * lock in lock_ and shownPath_; claimFile takes that lock before a read, lockForWriting before a
 * write, and a file another holder keeps is shown read-only through readOnly_. Unsaved edits are
 * asked about before a kind change, a pick from the file list and closing. Each save runs inside a
 * Document::Change, so that the check and the sort count as one edit. FormActivate opens the
 * command-line file on the first activation only.
 */
#include "workspace/materialdata.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "exchange/exchange.h"
#include "materials/valve.h"
#include "platform/errors.h"
#include "platform/event_boundary.h"
#include "platform/long_work.h"
#include "printing/listings.h"
#include "platform/text.h"
#include "workspace/kind_branch.h"

namespace belmora {

namespace fs = std::filesystem;

namespace {

// Shown by Spara, Radera and Utskrift when the file-name box is empty.
constexpr const char* kNoFileChosen = "Ingen materialfil är vald!";

// The unsaved-edits question when a file name is known; askAboutUnsavedEdits asks
// kUnnamedEditsQuestion instead when the name is empty or no kind is shown.
std::string saveQuestion(const std::string& name) {
    return "Skall ändringar i filen\r" + name + "\rsparas?";
}
constexpr const char* kUnnamedEditsQuestion = "Ändringarna har ännu inget filnamn.\rSkall de sparas?";
constexpr const char* kNameTheEdits = "Skriv ett filnamn i rutan Filnamn och spara med Spara.";
// Appended to the lock holder's message in claimFile, whose Yes answer opens the file read-only.
constexpr const char* kOpenReadOnly = "\rÖppna den skrivskyddad?";
// Appended to the lock holder's message when lockForWriting refuses, since no write follows.
constexpr const char* kNothingSaved = "\rInget har sparats.";
// Added to the window title by refreshCaption while readOnly_ is set.
constexpr const char* kReadOnlyTitle = " (skrivskyddad)";

// The current time in whole seconds since the system clock's epoch, passed to lockHolderMessage
// with each lock refusal.
int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The radio button of each kind, by the name the kind table gives it.
const std::vector<std::pair<std::string_view, RadioButton TMaterialdata::*>>& kindButtonMembers() {
    // Built once on first use; button() searches it by name, so a kind whose buttonName has no
    // entry here makes button() throw logic_error.
    static const std::vector<std::pair<std::string_view, RadioButton TMaterialdata::*>> members{
        {"StrypVentilButton", &TMaterialdata::StrypVentilButton}, {"StyrVentilButton", &TMaterialdata::StyrVentilButton},
        {"FastKvButton", &TMaterialdata::FastKvButton},           {"DiffTrycksButton", &TMaterialdata::DiffTrycksButton},
        {"AvstButton", &TMaterialdata::AvstButton},               {"RoerButton", &TMaterialdata::RoerButton},
        {"TappRorButton", &TMaterialdata::TappRorButton},         {"RadiatorButton", &TMaterialdata::RadiatorButton},
        {"AbsorbentButton", &TMaterialdata::AbsorbentButton},     {"KanalButton", &TMaterialdata::KanalButton},
        {"BojKanalButton", &TMaterialdata::BojKanalButton}};
    return members;
}

// The design program a host with only one of them runs.
DesignProgram programOf(const HostMode& m) {
    // The tests run in this order; when none of the first three holds, the result is TapWater.
    return m.pipeOnly() ? DesignProgram::Pipes
           : m.heatOnly() ? DesignProgram::Heat
           : m.acousticsOnly() ? DesignProgram::Acoustics
                               : DesignProgram::TapWater;
}

// How much of each file the file list and the name check read: a valve record, whatever the kind.
size_t firstRecordBytes() {
    // The byte count IsFileNamePossible reads from a file to find its valve kind name, taken from
    // the valve layout whatever kind is checked.
    return static_cast<size_t>(valveLayout().recordSize);
}

} // namespace

// placeControls runs first, then wireControls, then FormCreate, so the handlers are already
// attached when FormCreate's applyHostMode checks a kind button.
TMaterialdata::TMaterialdata(Platform platform, const std::string& programDir, std::vector<std::string> args)
    : platform_(platform), dir_(programDir), args_(std::move(args)) {
    // One context, copied into each branch; it holds references into this window's members and
    // lambdas capturing this, so the branches depend on this window staying alive.
    const KindBranchContext context = branchContext();
    for (const KindDescription& k : kindTable()) {
        // branches_ is indexed by the kind id, so each id in the kind table must be a valid index
        // into it.
        auto& branch = branches_[static_cast<size_t>(k.id)];
        if (k.numeric())
            branch = std::make_unique<NumberKind>(context, k);
        else
            branch = std::make_unique<TextKind>(context, k);
    }
    placeControls();
    wireControls();
    FormCreate();
}

TMaterialdata::~TMaterialdata() = default;

// Each kind button's handler captures its own id by value. Inform1 and Inform2 share one handler
// that is told which field changed. doc.onFieldChanged sends document field changes back into
// their boxes.
void TMaterialdata::wireControls() {
    for (const KindDescription& k : kindTable()) {
        KindId id = k.id;
        button(id).onClick = [this, id] { selectKind(id); };
    }
    ComboBox1.onClick = [this] { ComboBox1Click(); };
    ComboBox1.onChange = [this] { ComboBox1Change(); };
    ComboBox1.onExit = [this] { ComboBox1Exit(); };
    Edit2.onChange = [this] { Edit2Change(); };
    Edit2.onExit = [this] { Edit2Exit(); };
    Inform1.onChange = [this] { Inform1Change(Document::Field::Info1); };
    Inform2.onChange = [this] { Inform1Change(Document::Field::Info2); };
    doc.onFieldChanged = [this](Document::Field f) { fieldChanged(f); };
    StringGrid1.showRows(doc);
    StringGrid1.onSetEditText = [this](int c, int r, const std::string& v) { StringGrid1SetEditText(c, r, v); };
    StringGrid1.onSelectCell = [this](int c, int r) { StringGrid1SelectCell(c, r); };
    // With no kind checked there is no branch, so no shorter text is offered.
    StringGrid1.onShorterText = [this](int c, int r, const TextFits& fits) -> std::optional<std::string> {
        if (auto kind = selectedKind()) return branch(*kind).shorterText(c, r, fits);
        return std::nullopt;
    };
}

// Decimal mode detection: parsing "2,2" with the locale's separator succeeds only when that
// separator is a comma. With ',' the mode becomes Comma; with '.' parseReal throws ConversionError
// and the mode stays Point.
void TMaterialdata::FormCreate() {
    state.decimalMode = DecimalMode::Point;
    try {
        parseReal("2,2", localeSeparator());
        state.decimalMode = DecimalMode::Comma;
    } catch (const ConversionError&) {
    }
    state.programDir = dir_.path();
    std::string shown = shownPath(dir_.path());
    // Drops the last character of the shown program path, but a path of one character is kept
    // whole.
    if (shown.size() > 1) shown.pop_back();
    Path.caption = shown;
    // The document starts with one row before any kind is chosen.
    doc.setRowCount(1);
    state.hostMode = detectHostMode(dir_);
    applyHostMode();
}

// Hosts running more than one program return here with every button left visible and nothing
// checked.
void TMaterialdata::applyHostMode() {
    const HostMode& m = state.hostMode;
    if (!m.singleProgram()) return;
    // The host's first kind is checked; a pipe program shows all its kinds, the others that one.
    const DesignProgram program = programOf(m);
    const auto& kinds = kindTable();
    // The first kind in table order that belongs to the host's program; that kind is the one
    // checked below.
    const KindId only =
        std::find_if(kinds.begin(), kinds.end(), [&](const KindDescription& k) { return k.program == program; })->id;
    // On a pipe-only host every kind of the pipe program stays visible; on any other
    // single-program host only the first kind does.
    for (const KindDescription& k : kinds)
        button(k.id).visible = m.pipeOnly() ? k.program == program : k.id == only;
    // On a host other than pipe-only, the one visible button is moved to a fixed place in the
    // window.
    if (!m.pipeOnly()) button(only).moveTo(8, 16);
    button(only).check();
}

// Finds the member whose name equals the kind's buttonName and applies the member pointer to this
// window; it throws logic_error when no entry matches.
RadioButton& TMaterialdata::button(KindId kind) {
    const std::string_view name = describe(kind).buttonName;
    for (const auto& [buttonName, member] : kindButtonMembers())
        if (buttonName == name) return this->*member;
    throw std::logic_error("no button " + std::string(name));
}

// Button pointers in kind-table order.
std::vector<RadioButton*> TMaterialdata::kindButtons() {
    std::vector<RadioButton*> all;
    for (const KindDescription& k : kindTable()) all.push_back(&button(k.id));
    return all;
}

// The first checked button in kind-table order, or nullopt when none is checked, for example on a
// multi-program host before the user picks a kind. The const_cast is needed only because button()
// is non-const; the lookup here just reads.
std::optional<KindId> TMaterialdata::selectedKind() const {
    for (const KindDescription& k : kindTable())
        if (const_cast<TMaterialdata*>(this)->button(k.id).checked()) return k.id;
    return std::nullopt;
}

// The references point at the window's own members, so a later change is visible to every branch.
// For example, the constructor builds this context before FormCreate sets state.decimalMode, and
// the branches still read the mode FormCreate chose.
KindBranchContext TMaterialdata::branchContext() {
    return {.doc = doc,
            .grid = StringGrid1,
            .fileNameBox = ComboBox1,
            .drivePressureBox = Edit2,
            .platform = platform_,
            .decimalMode = state.decimalMode,
            .checkFailed = state.checkFailed,
            .boxFilePath = [this](const std::string& extension) { return boxFilePath(extension); },
            .writeFile = [this](const std::string& path, const std::function<void(ByteSink&)>& produce) {
                // Every branch's write goes through writeMaterialFile, so each save takes the
                // file's lock and asks about changes made by others.
                return writeMaterialFile(path, produce);
            },
            .refreshSaveCaption = [this] { CaptionSparaKnapp(); },
            .refreshButtons = [this] { KnappEnabled(); }};
}

// Every kind in the kind table got its branch in the constructor.
KindBranch& TMaterialdata::branch(KindId kind) {
    return *branches_[static_cast<size_t>(kind)];
}

// True when the checked kind has an input builder.
bool TMaterialdata::radiatorKindSelected() const {
    auto kind = selectedKind();
    return kind && describe(*kind).hasBuilder;
}

// As radiatorKindSelected, but also requires the document to hold rows.
bool TMaterialdata::showsRadiatorRows() const {
    return radiatorKindSelected() && doc.hasRows();
}

// Progress from the document's rerating is passed on to the long-work display. The buttons are
// refreshed once the rerating is done, and the refused rows go back to the caller.
std::vector<RerateRefusal> TMaterialdata::rerateRadiatorRows(const TemperatureSystem& target) {
    LongWork work(platform_.work, "Räknar om katalogen");
    std::vector<RerateRefusal> refused =
        doc.rerateRadiatorRows(target, [&work](size_t done, size_t total) { work.advance(done, total); });
    KnappEnabled();
    return refused;
}

char TMaterialdata::localeSeparator() const {
    return platform_.locale.decimalSeparator();
}

std::string TMaterialdata::DecimalFormat(const std::string& text) const {
    return belmora::DecimalFormat(text, state.decimalMode);
}

std::string TMaterialdata::boxFilePath(const std::string& extension) const {
    return dir_.fileFor(ComboBox1.text(), extension);
}

void TMaterialdata::beep() {
    platform_.sound.beep();
}

Answer TMaterialdata::ask(MessageKind kind, MessageButtons buttons, const std::string& text) {
    return platform_.messages.show(kind, buttons, text);
}

void TMaterialdata::handleEvent(const std::function<void()>& event) {
    runEvent(platform_.messages, event);
}

// ---- Start, title, buttons ------------------------------------------------------------------

void TMaterialdata::FormActivate() {
    // The caption and the buttons are refreshed on every activation.
    refreshCaption();
    KnappEnabled();
    // The command-line file is opened once: opening it at every activation would replace
    // unsaved edits whenever the user comes back from another window.
    if (!commandLineOpened_) {
        commandLineOpened_ = true;
        tellWhenProgramDirectoryIsNotWritable();
        openCommandLineFile();
    }
}

// Returns without a message when the program path is not a directory (the error code is dropped)
// or when files can be created in it; the user is told only when the directory exists and is not
// writable.
void TMaterialdata::tellWhenProgramDirectoryIsNotWritable() {
    std::error_code ec;
    if (!fs::is_directory(nativePath(dir_.path()), ec) || canCreateFilesIn(dir_.path())) return;
    ask(MessageKind::Information, MessageButtons::Ok,
        "Du får inte skriva i programmets bibliotek\r" + shownPath(dir_.path()) +
            "\rMaterialfilerna kan läsas men inte sparas där.\rInstallera BELMORA i en mapp där du får skriva, "
            "eller be IT om skrivrätt till mappen.");
}

void TMaterialdata::refreshCaption() {
    std::string title = titleFor(state.hostMode) + (readOnly_ ? kReadOnlyTitle : "");
    // onCaptionChanged fires only when the title really changes.
    if (title != Caption) {
        Caption = title;
        if (onCaptionChanged) onCaptionChanged();
    }
}

void TMaterialdata::openCommandLineFile() {
    // A "--" before the file ends the options, so that a name may begin with "-".
    const size_t at = !args_.empty() && args_.front() == "--" ? 1 : 0;
    if (args_.size() <= at) return;
    const std::string& arg = args_[at];
    // The file's kind is chosen by its extension, among the kinds that may open from the command
    // line; an extension that matches none opens nothing.
    const RecordLayout* layout = layoutForExtension(extensionOf(arg));
    const auto& kinds = kindTable();
    auto opened = std::find_if(kinds.begin(), kinds.end(), [&](const KindDescription& k) {
        return &k.layout == layout && k.opensFromCommandLine;
    });
    if (opened == kinds.end()) return;
    std::string base = baseNameOf(arg);
    KindId kind = opened->id;
    // The valve kinds share one layout, so the kind comes from the valve kind name in the file's
    // first record; a name that matches no valve kind throws, and nothing is opened.
    if (opened->isValve()) {
        refuseUnlessMaterialFile(arg);
        std::string name = valveKindNameOf(readFirstBytes(arg, layout->recordSize));
        auto valve = valveKindByName(name);
        if (!valve)
            throw BelmoraError("Filen " + arg + "\rhör inte till någon ventilsort (\"" + name +
                               "\").\rFilen öppnas inte.");
        kind = *valve;
    }
    // The file that is read is always the one in the program directory, under the argument's base
    // name with the chosen kind's extension.
    const std::string path = dir_.fileFor(base, std::string(describe(kind).layout.extension));
    refuseUnlessMaterialFile(path);
    if (!bringIntoProgramDirectory(arg, path)) return;
    // Checked before the lock is claimed, so when the lock is refused the kind stays selected and
    // no rows are read.
    if (opened->isValve()) doc.currentPath = arg;
    button(kind).check();
    if (!claimFile(path)) return;
    ComboBox1.setText(base);
    // Opened from the command line counts as picked: the questions name this file.
    doc.currentName = base;
    // The box and currentName are set first because read() reads the file named in the box.
    branch(kind).read();
    // The name came from the command line, not from the box: refresh what follows from it.
    ComboBox1Change();
}

// Returns true without doing anything when the argument has no directory part, already lies in the
// program directory, or does not exist at the given place; in each case the program-directory path
// is the one read. Otherwise the user has to answer Yes to the copy, and Yes again (default No)
// before an existing file of that name is replaced.
bool TMaterialdata::bringIntoProgramDirectory(const std::string& arg, const std::string& path) {
    // A bare name already names the file in the program directory, wherever the editor was
    // started; a file that is not there is looked for in the program directory.
    const fs::path given = nativePath(arg).parent_path();
    std::error_code ec;
    if (given.empty() || sameFile(utf8Of(given), dir_.path()) || !fs::exists(nativePath(arg), ec)) return true;
    refuseUnlessMaterialFile(arg);
    if (ask(MessageKind::Confirmation, MessageButtons::YesNoCancel,
            "Filen\r" + shownPath(arg) +
                "\rligger utanför programmets bibliotek. Konstruktionsprogrammen läser bara filer där.\r" +
                "Skall filen kopieras till\r" + shownPath(path) + "\roch öppnas där?") != Answer::Yes)
        return false;
    if (fs::exists(nativePath(path), ec) &&
        ask(MessageKind::Warning, MessageButtons::YesNoDefaultNo,
            "Filen\r" + shownPath(path) + "\rfinns redan i programmets bibliotek. Skall den ersättas med den kopierade filen?") !=
            Answer::Yes)
        return false;
    // The copy is made atomically, so an interrupted copy does not leave a partly written file
    // under the program-directory name.
    copyFileAtomically(arg, path);
    return true;
}

// The order of these steps matters. The five buttons first follow whether the box has a name,
// Radera is then set from savedFile, and read-only mode finally turns four of them off. Example: a
// name, no saved file, not read-only gives Spara, Utskrift, TaBort and LaegTill on and Radera off.
void TMaterialdata::KnappEnabled() {
    bool named = !trimLeft(ComboBox1.text()).empty();
    for (Control* c : {&Spara, &Utskrift, &Radera, &TaBort, &LaegTill}) c->setEnabled(named);
    Radera.setEnabled(doc.savedFile);
    // Nothing of a file another BELMORA holds is changed or written here.
    if (readOnly_)
        for (Control* c : {&Spara, &Radera, &TaBort, &LaegTill}) c->setEnabled(false);
    auto kind = selectedKind();
    InmatnHlpButton.setVisible(kind && describe(*kind).hasBuilder);
    // Import changes the rows, so it also needs write access; export only needs a kind.
    Importera.setEnabled(kind && !readOnly_);
    Exportera.setEnabled(kind.has_value());
    if (onRowsShownChanged) onRowsShownChanged();
    if (onRepaint) onRepaint();
}

void TMaterialdata::CaptionSparaKnapp() {
    // The caption says Spara for a name already in the file list and Spara som otherwise; Radera
    // also needs write access.
    Spara.setCaption(doc.savedFile ? "&Spara" : "&Spara som");
    Radera.setEnabled(doc.savedFile && !readOnly_);
}

void TMaterialdata::FormConstrainedResize() {
    KolumnBredd();
}

void TMaterialdata::SpeedButton1Click() {
    About.ProductName = "BELMORA";
    About.Kommentar = "Materialprogram för dunkalp, quersolt, pembrik";
    About.Version = "Version 2.09";
    if (onShowAbout) onShowAbout();
}

void TMaterialdata::SpeedButton2Click() {
    // The number of the manual is the whole part of the program version, left out for 1.
    const int major = 2;
    // With major equal to 2 this gives "Belmora2.pdf"; with 1 it would give "Belmora.pdf".
    std::string file = std::string("Belmora") + (major == 1 ? "" : std::to_string(major)) + ".pdf";
    ProgramDirectory manuals(dir_.path() + "Manualer");
    // ManualFil is set even when the manual is missing; only an existing file is opened.
    ManualFil = manuals.fileFor(file, "");
    if (manuals.exists(file, "")) {
        try {
            platform_.shell.openDocument(ManualFil);
        } catch (const BelmoraError& e) {
            // Which file, and why: the desktop may have no program for PDF files at all.
            ask(MessageKind::Plain, MessageButtons::Ok,
                "Manualen\r" + ManualFil + "\rkunde inte öppnas. " + e.what());
        }
    } else {
        beep();
        ask(MessageKind::Plain, MessageButtons::Ok, "Hittar ej manual");
    }
}

void TMaterialdata::InmatnHlpButtonClick() {
    if (onShowBuilder) onShowBuilder();
}

void TMaterialdata::ImporteraFrom(const std::string& path) {
    const auto kind = selectedKind();
    // Without a checked kind, or in read-only mode, the import does nothing and says nothing.
    if (!kind || readOnly_) return;
    const KindDescription& info = describe(*kind);
    // Read whole before anything changes: a refused document leaves the rows as they were.
    const Catalogue imported = exchange::readDocument(path, info.layout, doc.catalogue(info, true));
    {
        // The drive pressure and the imported rows form one edit, so a single undo reverts the
        // whole import; the buttons are refreshed after that edit has closed.
        const Document::Change change(doc);
        // Only layouts with a drive-pressure field have a value to show.
        if (info.layout.drivKvsOffset) branch(*kind).showDrivePressure(imported.drivKvs);
        doc.importRows(info, imported, state.decimalMode);
    }
    KnappEnabled();
}

void TMaterialdata::ExporteraTo(const std::string& path, bool excelCsv) {
    const auto kind = selectedKind();
    if (!kind) return;
    const KindDescription& info = describe(*kind);
    // A row the document would leave out is named, as Spara names it.
    if (!info.numeric())
        if (auto row = firstRowWithoutKey(info, doc.textRows())) throw BelmoraError(rowWithoutKeyMessage(info, *row + 1));
    exchange::CsvStyle style;
    // The Excel form uses a semicolon separator and UTF-8 text; any other export keeps the default
    // CsvStyle.
    if (excelCsv) style = {';', true, exchange::TextEncoding::Utf8, true};
    // The rows are taken as shown, and the document is not changed by the export.
    const std::string document = exchange::documentOf(branch(*kind).shownCatalogue(), exchange::documentFormOf(path), style);
    // Written atomically, so a failed export leaves any earlier file at that path in place.
    writeFileAtomically(path, document);
}

// ---- Kind selection and file list -----------------------------------------------------------

void TMaterialdata::selectKind(KindId kind) {
    const KindDescription& info = describe(kind);
    // The question about unsaved changes comes first, while the grid still has the shape of
    // the rows it asks about; it comes with every change of kind, also between the two pipe
    // kinds that share the kind name "Rör". Edits that could not be saved keep the previous kind.
    if (shownKind_ != kind && !SkallDataSparas()) {
        // Restores the previously shown kind's button; when no kind was shown before, the clicked
        // button is unchecked instead.
        if (shownKind_)
            button(*shownKind_).restoreCheck();
        else
            button(kind).uncheck();
        return;
    }
    // A file of the previous kind is no file of this one: the questions must not offer to write it.
    if (shownKind_ != kind) {
        // Leaving the file releases its lock and clears read-only mode.
        doc.currentName.clear();
        leaveFile();
    }
    // The kind's rows start here: nothing to undo, nothing unsaved.
    const Document::Reload reload(doc);
    shownKind_ = kind;
    if (!info.hasBuilder && onHideBuilder) onHideBuilder();
    ComboBox1.setMaxLength(info.nameLength);
    doc.kindName = std::string(info.kindName);
    doc.setField(Document::Field::Info1, "");
    doc.setField(Document::Field::Info2, "");
    KvTrycket.setVisible(info.layout.drivKvsOffset.has_value());
    // Kinds that do not keep the drive-pressure text have it reset to "0".
    if (!info.keepsDrivePressureText) doc.setField(Document::Field::DrivePressure, "0");
    branch(kind).prepareGrid();
    state.fileMask = "*" + std::string(info.layout.extension);
    // The file list is rebuilt before the buttons and the headers are refreshed; the branch has
    // already shaped the grid, so the headers and column widths fit that shape.
    UppdatComboBox();
    KnappEnabled();
    branch(kind).writeHeaders();
    KolumnBredd();
}

// The list is left empty when no kind is checked.
void TMaterialdata::UppdatComboBox() {
    ComboBox1.clear();
    auto kind = selectedKind();
    if (!kind) return;
    const KindDescription& info = describe(*kind);
    // The list is handed to the box once, after the directory has been read.
    std::vector<std::string> names;
    listFiles(info, names);
    ComboBox1.setItems(std::move(names));
}

// With NamesOnly every file with the extension is listed. The other modes read each file's kind
// name, and SameValveKind keeps only the files whose kind name equals this kind's, compared in
// lower case; any other mode keeps every file it can read. The first IoError ends the listing, and
// the names gathered before it are kept. The extension is cut off, so "a.ext" is listed as "a".
void TMaterialdata::listFiles(const KindDescription& info, std::vector<std::string>& names) const {
    const std::string ext(info.layout.extension);
    const std::string kindName = utf8Lower(std::string(info.kindName));
    for (const std::string& name : dir_.namesWithExtension(ext)) {
        if (info.fileList != FileList::NamesOnly) {
            std::string fileKind;
            try {
                fileKind = kindNames_.of(dir_.path() + name);
            } catch (const IoError&) {
                return;
            }
            if (info.fileList == FileList::SameValveKind && utf8Lower(fileKind) != kindName) continue;
        }
        names.push_back(name.substr(0, name.size() - ext.size()));
    }
}

// Runs after the user picks a name from the list. When the answer is Keep, the text before the
// pick comes back.
void TMaterialdata::ComboBox1Click() {
    auto kind = selectedKind();
    if (doc.unsavedChanges()) {
        switch (askAboutUnsavedEdits(doc.currentName)) {
        case EditsAnswer::Keep:
            ComboBox1.setText(ComboBox1.textBeforePick());
            return;
        case EditsAnswer::Save:
            // Save writes the file the edits belong to, not the one just picked. The list is then
            // reloaded, and the picked file is not read.
            ComboBox1.setText(doc.currentName);
            if (kind && saveByKind(*kind, false)) ComboBoxKomplettering();
            return;
        case EditsAnswer::Discard: break;
        }
    }
    // writerPath already uses the picked name. When its lock is refused and read-only is declined,
    // the previous text comes back and the rows stay as they are.
    if (kind && !claimFile(writerPath(*kind))) {
        ComboBox1.setText(ComboBox1.textBeforePick());
        return;
    }
    const Document::Reload reload(doc);
    // Clears every column of every row before the new file is read, all within the reload.
    doc.clearRows(StringGrid1.colCount(), 0, doc.rowCount() - 1);
    doc.currentName = ComboBox1.text();
    readSelectedKind();
}

void TMaterialdata::readSelectedKind() {
    if (auto kind = selectedKind()) branch(*kind).read();
}

// lockForWriting throws when someone else holds the file. It returns an empty lock when this
// window already holds the path, and then the shown file stays as it is.
bool TMaterialdata::writeMaterialFile(const std::string& path, const std::function<void(ByteSink&)>& produce) {
    CatalogueLock taken = lockForWriting(path);
    // The callback is asked only when the file has changed since it was read here; false means
    // nothing was written.
    if (!doc.writeFile(path, produce, [&] { return replaceChangedFile(path, false); })) return false;
    // A file saved under a new name is the one shown from now on.
    if (taken.held()) showHeldFile(std::move(taken), path, false);
    return true;
}

// ---- The lock of the file shown -------------------------------------------------------------

bool TMaterialdata::claimFile(const std::string& path) {
    if (lock_.held() && shownPath_ == path) return true;
    LockAttempt attempt = offerOldLockRemoval(takeCatalogueLock(path));
    if (attempt.lock.held() || attempt.finding == LockFinding::Unlockable) {
        showHeldFile(std::move(attempt.lock), path, false);
        return true;
    }
    beep();
    if (ask(MessageKind::Warning, MessageButtons::YesCancel, lockHolderMessage(attempt, secondsNow()) + kOpenReadOnly) !=
        Answer::Yes)
        return false;
    showHeldFile({}, path, true);
    return true;
}

// Unlike claimFile, this offers no read-only way out. A file held elsewhere makes it throw, while
// a file that cannot be locked is written with the unheld lock it returns.
CatalogueLock TMaterialdata::lockForWriting(const std::string& path) {
    if (lock_.held() && shownPath_ == path) return {};
    LockAttempt attempt = offerOldLockRemoval(takeCatalogueLock(path));
    if (!attempt.lock.held() && attempt.finding != LockFinding::Unlockable)
        throw BelmoraError(lockHolderMessage(attempt, secondsNow()) + kNothingSaved);
    return std::move(attempt.lock);
}

// Only an old lock found elsewhere leads to a question. A Yes takes that lock over; the default No
// returns the attempt unchanged.
LockAttempt TMaterialdata::offerOldLockRemoval(LockAttempt attempt) {
    if (attempt.finding != LockFinding::OldElsewhere) return attempt;
    beep();
    if (ask(MessageKind::Warning, MessageButtons::YesNoDefaultNo, oldLockQuestion(attempt)) != Answer::Yes)
        return attempt;
    return takeOverCatalogueLock(attempt);
}

// The new lock replaces lock_, and the read-only state is passed on to the document, the caption
// and the buttons.
void TMaterialdata::showHeldFile(CatalogueLock lock, const std::string& path, bool readOnly) {
    lock_ = std::move(lock);
    shownPath_ = path;
    setReadOnly(readOnly);
}

void TMaterialdata::leaveFile() {
    lock_.release();
    shownPath_.clear();
    setReadOnly(false);
}

void TMaterialdata::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    doc.setReadOnly(readOnly);
    refreshCaption();
    KnappEnabled();
}

// Rereads only in read-only mode, when a kind is checked and the box still names the shown file,
// and only when others have changed that file; an IoError during that check is ignored.
void TMaterialdata::followHeldFile() {
    const auto kind = selectedKind();
    if (!readOnly_ || !kind || writerPath(*kind) != shownPath_) return;
    try {
        if (!doc.changedByOthers(shownPath_)) return;
    } catch (const IoError&) {
        return;
    }
    readSelectedKind();
}

// Returns true when the file has not changed since it was read here, or when the user agrees to
// overwrite or delete it anyway.
bool TMaterialdata::mayReplace(const std::string& path, bool deleting) {
    refuseUnlessMaterialFile(path);
    // Before the rows are checked and sorted: the writer would refuse the name anyway.
    if (!deleting) refuseNameWindowsCannotHold(path);
    // A deletion has no later look: its only one compares the bytes, as a writer's last does.
    const bool changed = deleting ? doc.bytesChangedByOthers(path) : doc.changedByOthers(path);
    return !changed || replaceChangedFile(path, deleting);
}

// The default answer is No, so a confirmation by Enter alone does not replace the file.
bool TMaterialdata::replaceChangedFile(const std::string& path, bool deleting) {
    beep();
    return ask(MessageKind::Warning, MessageButtons::YesNoDefaultNo,
               "Filen\r" + path + "\rhar ändrats av någon annan sedan den lästes här.\rSkall den " +
                   (deleting ? "raderas" : "ersättas") + " ändå?") == Answer::Yes;
}

// The box's name with the kind's extension, in the program directory.
std::string TMaterialdata::writerPath(KindId kind) const {
    return boxFilePath(std::string(describe(kind).layout.extension));
}

// savedFile is true only when the box's text equals a list entry, ignoring case; "Pipes" matches
// "pipes", and an empty text matches nothing.
void TMaterialdata::ComboBox1Change() {
    const std::string& text = ComboBox1.text();
    doc.savedFile = false;
    if (!text.empty())
        for (const std::string& item : ComboBox1.items())
            if (equalsIgnoreCase(item, text)) doc.savedFile = true;
    CaptionSparaKnapp();
    KnappEnabled();
}

void TMaterialdata::ComboBox1Exit() {
    // For an ExistingFileIsSaved kind whose file exists, IsFileNamePossible may set savedFile, so
    // no question is asked below.
    IsFileNamePossible();
    if (doc.savedFile || ComboBox1.text().empty()) return;
    beep();
    // Default No: the rows stay and can be saved under the new name.
    if (ask(MessageKind::Warning, MessageButtons::YesNoDefaultNo, "Nytt filnamn. Skall materialtabell raderas?") !=
        Answer::Yes)
        return;
    // A new file starts here: the one shown is left.
    leaveFile();
    // One edit: Ctrl+Z brings the rows back under the new name.
    const Document::Change clearing(doc);
    doc.clearRows(StringGrid1.colCount(), 0, doc.rowCount() - 1);
    doc.setRowCount(1);
    auto kind = selectedKind();
    // The numeric kinds also get their number rows reset after the clearing.
    if (kind && describe(*kind).numeric()) doc.resetNumberRows();
}

// ---- Save, delete, questions ----------------------------------------------------------------

void TMaterialdata::IsFileNamePossible() {
    const std::string name = ComboBox1.text();
    if (name.empty()) return;
    state.nameAccepted = true;
    auto kind = selectedKind();
    // These kinds only check for an existing file, which marks the name as saved; they skip the
    // valve-name check below.
    if (kind && describe(*kind).nameCheck == NameCheck::ExistingFileIsSaved) {
        if (dir_.exists(name, std::string(describe(*kind).layout.extension))) doc.savedFile = true;
        return;
    }
    // The other kinds' names, and any name before a kind is chosen, must not be a valve file
    // of another valve kind.
    const std::string valveExtension(valveLayout().extension);
    if (!dir_.exists(name, valveExtension)) return;
    std::string owner = valveKindNameOf(readFirstBytes(dir_.fileFor(name, valveExtension), firstRecordBytes()));
    auto ownerKind = valveKindByName(owner);
    // The name is refused only when the valve file's kind name matches a valve kind that is not
    // the checked one; an unknown owner name, or the checked kind itself, passes.
    if (ownerKind && ownerKind != kind) {
        beep();
        ask(MessageKind::Error, MessageButtons::Ok, valveNameTakenMessage(*ownerKind));
        state.nameAccepted = false;
    }
    if (!state.nameAccepted) ComboBox1.requestFocus();
}

// The steps run in order: refusal in read-only mode, refusal of an empty name, the name check, a
// question (default No) when a saved file is being renamed, and then the check against changes by
// others. Only after all of these is currentName changed.
void TMaterialdata::SparaClick() {
    if (readOnly_) {
        beep();
        ask(MessageKind::Error, MessageButtons::Ok, kReadOnlyRefusal);
        return;
    }
    ComboBox1.leave();
    if (ComboBox1.text().empty()) {
        beep();
        ask(MessageKind::Confirmation, MessageButtons::Ok, kNoFileChosen);
        return;
    }
    IsFileNamePossible();
    if (!state.nameAccepted) return;
    const std::string text = ComboBox1.text();
    if (doc.savedFile && text != doc.currentName) {
        beep();
        if (ask(MessageKind::Warning, MessageButtons::YesNoDefaultNo,
                "Skall filen\r" + doc.currentName + "\rersättas med\r" + text) != Answer::Yes)
            return;
    }
    auto kind = selectedKind();
    if (!kind || !mayReplace(writerPath(*kind), false)) return;
    doc.currentName = text;
    // The name shown after the save is the text after a round trip through the ANSI code page, cut
    // to 12 characters.
    const std::string savedName = utf8Left(fromAnsi(toAnsi(text)), 12);
    KindBranch& b = branch(*kind);
    const bool restoresRow = describe(*kind).restoresRowAfterSave;
    int notedRow = 0;
    {
        // What the check and the sort change is one edit, also when nothing is written.
        const Document::Change tidying(doc);
        // The callback runs after the check and the sort: the branch shows the tidied rows, and
        // the grid row is noted so it can be selected again.
        const bool saved = b.save(true, [&] {
            b.show();
            notedRow = StringGrid1.row();
        });
        // Returning here keeps the tidying as one edit even though nothing was written.
        if (!saved) return;
    }
    // The list is reloaded and the saved file read back, so the grid shows what the file now
    // holds.
    ComboBoxKomplettering();
    ComboBox1.setText(savedName);
    b.read();
    if (!describe(*kind).numeric()) KnappEnabled();
    // The noted row is kept within the grid: a noted row of 7 with 5 rows selects row 4.
    if (restoresRow) StringGrid1.setSelection(StringGrid1.col(), std::min(notedRow, StringGrid1.rowCount() - 1));
}

void TMaterialdata::RaderaClick() {
    if (readOnly_) {
        beep();
        ask(MessageKind::Error, MessageButtons::Ok, kReadOnlyRefusal);
        return;
    }
    const std::string text = ComboBox1.text();
    if (text.empty()) {
        beep();
        ask(MessageKind::Confirmation, MessageButtons::Ok, kNoFileChosen);
        return;
    }
    beep();
    if (ask(MessageKind::Confirmation, MessageButtons::YesNoDefaultNo, "Skall markerad fil\r" + text + "\rraderas?") !=
        Answer::Yes)
        return;
    // Without a selected kind there is no extension, and no file may be named by the box alone.
    auto kind = selectedKind();
    if (!kind) return;
    const std::string path = writerPath(*kind);
    if (!mayReplace(path, true)) return;
    // The lock is held until the function returns, which covers the deletion.
    const CatalogueLock deleting = lockForWriting(path);
    doc.currentPath = path;
    // Deleting the shown file releases its lock, and a currentName equal to the deleted name is
    // cleared.
    if (dir_.exists(text, std::string(describe(*kind).layout.extension))) {
        deleteFile(path);
        doc.forgetFile(path);
        if (path == shownPath_) leaveFile();
        if (equalsIgnoreCase(doc.currentName, text)) doc.currentName.clear();
        ComboBoxKomplettering();
    } else {
        beep();
        ask(MessageKind::Error, MessageButtons::Ok, "Filen \r" + doc.currentPath + "\r Finns ej!");
    }
}

// Runs selectKind again for the checked kind. Because the kind is unchanged there is no question
// and the file is not left, but the fields are reset, the grid is prepared again and the file list
// is reread.
void TMaterialdata::ComboBoxKomplettering() {
    if (auto kind = selectedKind()) selectKind(*kind);
}

// Errors from the lock or the writer pass on to the caller; saveEditsOrExplain catches them.
bool TMaterialdata::saveByKind(KindId kind, bool sortFirst) {
    if (!mayReplace(writerPath(kind), false)) return false;
    const Document::Change tidying(doc);
    return branch(kind).save(sortFirst);
}

// Without a name or a shown kind, No discards the edits. Yes only tells the user to name the file
// and puts the focus in the box, and Yes and Cancel both return Keep. With a name, Yes saves, No
// discards and any other answer keeps.
TMaterialdata::EditsAnswer TMaterialdata::askAboutUnsavedEdits(const std::string& target) {
    beep();
    if (target.empty() || !shownKind_) {
        const Answer answer = ask(MessageKind::Confirmation, MessageButtons::YesNoCancel, kUnnamedEditsQuestion);
        if (answer == Answer::No) return EditsAnswer::Discard;
        if (answer == Answer::Yes) {
            ask(MessageKind::Information, MessageButtons::Ok, kNameTheEdits);
            ComboBox1.requestFocus();
        }
        return EditsAnswer::Keep;
    }
    switch (ask(MessageKind::Confirmation, MessageButtons::YesNoCancel, saveQuestion(target))) {
    case Answer::Yes: return EditsAnswer::Save;
    case Answer::No: return EditsAnswer::Discard;
    default: return EditsAnswer::Keep;
    }
}

bool TMaterialdata::SkallDataSparas() {
    // Returns true when the caller may go on.
    if (!doc.unsavedChanges()) return true;
    // Yes writes the file the box names, with the writer of the kind the edits were made in
    // (its selection cleared the flag), whatever kind the file last read or written was of.
    switch (askAboutUnsavedEdits(ComboBox1.text())) {
    case EditsAnswer::Discard: return true;
    case EditsAnswer::Keep: return false;
    case EditsAnswer::Save: break;
    }
    // Save is returned only when shownKind_ is set, so dereferencing it here is covered by
    // askAboutUnsavedEdits.
    return saveEditsOrExplain(*shownKind_, describe(*shownKind_).sortsOnQuestionSave);
}

// A BelmoraError, such as a lock held elsewhere, is shown to the user and counts as not saved.
bool TMaterialdata::saveEditsOrExplain(KindId kind, bool sortFirst) {
    try {
        return saveByKind(kind, sortFirst);
    } catch (const BelmoraError& e) {
        ask(MessageKind::Error, MessageButtons::Ok, e.what());
        return false;
    }
}

// The lock is released only when closing is allowed.
bool TMaterialdata::FormClose() {
    if (!mayClose()) return false;
    leaveFile();
    return true;
}

bool TMaterialdata::mayClose() {
    if (!doc.unsavedChanges()) return true;
    switch (askAboutUnsavedEdits(ComboBox1.text())) {
    case EditsAnswer::Discard: return true;
    case EditsAnswer::Keep: return false;
    case EditsAnswer::Save: break;
    }
    // Same as SkallDataSparas, except that this save never sorts first.
    return saveEditsOrExplain(*shownKind_, false);
}

// ---- The fields saved with the rows ---------------------------------------------------------

EditBox& TMaterialdata::fieldBox(Document::Field f) {
    switch (f) {
    case Document::Field::Info1: return Inform1;
    case Document::Field::Info2: return Inform2;
    case Document::Field::DrivePressure: return Edit2;
    }
    // Reached only for a value outside the three fields.
    return Edit2;
}

void TMaterialdata::Edit2Change() {
    refuseTypingWhileReadOnly(Document::Field::DrivePressure);
    doc.setField(Document::Field::DrivePressure, Edit2.text());
}

void TMaterialdata::Inform1Change(Document::Field line) {
    refuseTypingWhileReadOnly(line);
    doc.setField(line, fieldBox(line).text());
}

// In read-only mode the box gets the document's value back and the throw ends the change handler
// before setField.
void TMaterialdata::refuseTypingWhileReadOnly(Document::Field f) {
    if (!readOnly_) return;
    fieldBox(f).showText(doc.field(f));
    throw BelmoraError(kReadOnlyRefusal);
}

void TMaterialdata::fieldChanged(Document::Field f) {
    fieldBox(f).showText(doc.field(f));
    // A field change turns Spara on, except in read-only mode.
    if (!readOnly_) Spara.setEnabled(true);
}

void TMaterialdata::Edit2Exit() {
    // An empty drive pressure is stored as "0".
    if (doc.field(Document::Field::DrivePressure).empty()) doc.setField(Document::Field::DrivePressure, "0");
}

// ---- Grid editing ---------------------------------------------------------------------------

void TMaterialdata::StringGrid1SetEditText(int col, int row, const std::string& value) {
    // Header rows are written to the grid only; they are not part of the document.
    if (row < firstDataRow()) return StringGrid1.setCell(col, row, value);
    // The Change is keyed by the cell, and grid row firstDataRow() is document row 0.
    const Document::Change typing(doc, Document::MergeKey{col, row});
    doc.writeCell(col, row - firstDataRow(), value);
    auto kind = selectedKind();
    // Only kinds with cell entry get the keystroke, after the decimal conversion.
    if (kind && describe(*kind).cellEntry) branch(*kind).enterCell(col, row, DecimalFormat(value));
}

void TMaterialdata::StringGrid1SelectCell(int /*col*/, int row) {
    auto kind = selectedKind();
    // The row below the first data row and further down; a file shown read-only keeps its cells.
    if (!kind || readOnly_ || row <= describe(*kind).fixedRows) return;
    const Document::Change carryDown(doc);
    // Example: with column 0 in copiedFromRowAbove, selecting row 3 while its column 0 is empty
    // copies row 2's text into it. All the copies form one edit.
    for (int c : describe(*kind).copiedFromRowAbove)
        if (StringGrid1.cell(c, row).empty()) doc.writeCell(c, row - firstDataRow(), StringGrid1.cell(c, row - 1));
}

CellPaint TMaterialdata::StringGrid1DrawCell(int col, int row) const {
    auto kind = selectedKind();
    // Header rows, and every cell while no kind is checked, get the standard paint.
    if (!kind || row < StringGrid1.fixedRows()) return CellPaint::Standard;
    return const_cast<TMaterialdata*>(this)->branch(*kind).paint(col, row);
}

void TMaterialdata::KolumnBredd() {
    if (auto kind = selectedKind()) branch(*kind).columnWidths();
    if (onRepaint) onRepaint();
}

void TMaterialdata::LaegTillClick() {
    auto kind = selectedKind();
    // Before a kind is chosen, the number kinds' limit holds.
    const std::optional<int> limit = kind ? describe(*kind).rowLimit : kMaxStoreRows;
    if (limit && doc.rowCount() >= *limit) {
        beep();
        ask(MessageKind::Information, MessageButtons::Ok, "Max antal är " + std::to_string(*limit));
        return;
    }
    int rad = StringGrid1.row();
    // On the first data row the user may insert before it; rad is then one less than the selected
    // row.
    if (rad == firstDataRow() &&
        ask(MessageKind::Confirmation, MessageButtons::YesNo, "Skall rad läggas till före markerad rad?") ==
            Answer::Yes)
        --rad;
    LaegTillRad(rad);
}

// The row count grows before the branch moves rows, all within one edit.
void TMaterialdata::LaegTillRad(int rad) {
    auto kind = selectedKind();
    const Document::Change adding(doc);
    doc.setRowCount(doc.rowCount() + 1);
    if (kind) branch(*kind).insertRow(rad);
}

void TMaterialdata::TaBortClick() {
    // The last data row cannot be removed, so the grid always keeps at least one.
    if (StringGrid1.rowCount() == firstDataRow() + 1) {
        beep();
        ask(MessageKind::Confirmation, MessageButtons::Ok, "Det går ej att ta bort sista sträckan");
        return;
    }
    beep();
    // Default No.
    if (ask(MessageKind::Confirmation, MessageButtons::YesNoDefaultNo, "Skall markerad dimension / rad tas bort ? ") !=
        Answer::Yes)
        return;
    const Document::Change removing(doc);
    if (auto kind = selectedKind()) branch(*kind).removeRow(StringGrid1.row());
}

void TMaterialdata::GridDeleteKey() {
    TaBortClick();
}

void TMaterialdata::UtskriftClick() {
    if (ComboBox1.text().empty()) {
        beep();
        ask(MessageKind::Confirmation, MessageButtons::Ok, kNoFileChosen);
        return;
    }
    auto kind = selectedKind();
    if (!kind || describe(*kind).listing == Listing::None) return;
    const KindDescription& info = describe(*kind);
    KindBranch& b = branch(*kind);
    // Text kinds with unsaved edits print nothing, and say nothing.
    if (!info.numeric()) {
        // Unsaved radiator, absorbent, duct or bend rows are not printed.
        if (doc.unsavedChanges()) return;
    } else if (doc.unsavedChanges()) {
        // Unsaved pipe or valve rows are only tidied: the listing shows the file as saved.
        const Document::Change tidying(doc);
        if (!b.checkAndSort()) return;
        b.show();
    }
    const std::string path = writerPath(*kind);
    refuseUnlessMaterialFile(path);
    // Without a printer the listing may be saved beside the material file, as "<file>.pdf".
    printOrSaveAsPdf(platform_, path + ".pdf", [&](Printer& printer) {
        LongWork work(platform_.work, "Skriver ut " + ComboBox1.text());
        PrinterShowingWork printing(printer, work);
        return printListing(info, printing, platform_.messages, path, ComboBox1.text(), state.decimalMode);
    });
}

} // namespace belmora
