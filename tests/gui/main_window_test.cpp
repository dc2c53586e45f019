// The main window's wiring: where the controls stand, that the user's events reach the logic
// and that the grid shows and edits what the logic holds.
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

#include "../number_rows.h"
#include "gui/about_dialog.h"
#include "gui/grid_view.h"
#include "gui/main_window.h"
#include "gui/translations.h"
#include "materials/catalogue_lock.h"
#include "materials/records.h"
#include "platform/fakes.h"
#include "workspace/materialdata.h"

using namespace belmora;
using belmora::testing::pipeRow;

// Each slot runs between init and cleanup, so every test starts from a fresh empty directory,
// fresh fakes and a fresh window with no kind chosen. Tests act on the real widgets by object name
// and then check the logic object behind them, so each check covers the path from a Qt event to
// the logic and back to the screen.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsWithTheControlsInTheirPlacesAndActivates();
    void pickingAPipeFileShowsItsRowsInTheDisplayFormats();
    void typingIntoACellStoresTheValue();
    void resizingMovesTheAnchoredControlsAndRecomputesColumnWidths();
    void deleteEditsTheCellTextOrDeletesTheRow();
    void savingUnderATypedNameAsksOnceAndLeavesTheBox();
    void typingAListedNameKeepsTheRowsShown();
    void choosingFromTheListWithTheKeyboardOrWheelIsAPick();
    void closingIsRefusedWhenTheEditsCannotBeSaved();
    void omShowsTheAboutTextsAndTheRadiatorButtonTheBuilder();
    void contextMenusOfEditBoxesAndGridCellsAreSwedish();
    void anAltLetterOfTwoControlsActsOnTheFirstThenMovesOn();
    void theBuilderOpensFromTheKeyboard();
    void captionsReadOnALightAndADarkPalette();
    void aBlockIsCopiedPastedUndoneAndRedoneWithTheKeys();
    void aBlockSelectedWithTheMouseIsCutAndTheMenuOffersTheEdits();
    void theInformationLinesAreUndoneWithTheGridsKeys();
    void aRowWithoutItsNameIsRefusedWithTheFocusOnItsCell();
    void aFileAnotherHoldsIsShownReadOnlyAndFollowsItsHolder();
    void importAndExportAreReachedWithTheirAltLetters();

private:
    // Writes a pipe file of `rows` rows: dimensions 15, 20, ... with inner diameter 21.6 mm.
    void writePipeFile(const QString& name, int rows);
    // Picks by clicking the item in the open popup list rather than setting the index, so the
    // window sees the same pick a user makes; the name must already be listed, which the pipe
    // kind's button fills from the directory.
    void selectPipeKindAndPick(const QString& name);
    // Opens the grid's cell editor on a model cell and returns it; a missing editor ends the whole
    // test run through qFatal rather than failing one check.
    QLineEdit* openEditor(int col, int modelRow);
    // Centre of a model cell in viewport coordinates, the point mouse clicks on the grid must use.
    QPoint cellCentre(int col, int modelRow) { return grid_->visualRect(grid_->model()->index(modelRow, col)).center(); }
    // The dimension of each document row in order, read from the logic rather than from the grid's
    // text.
    std::vector<int> dims() {
        std::vector<int> out;
        for (int r = 0; r < logic().doc.rowCount(); ++r) out.push_back(logic().doc.numbers(r).dim);
        return out;
    }
    TMaterialdata& logic() { return window_->logic(); }
    // Looks a control up by object name anywhere under the window; an unknown name aborts the run
    // at once, so a renamed control shows up as a clear stop.
    template <class W> W* child(const char* name) {
        auto* w = window_->findChild<W*>(QString::fromLatin1(name));
        if (!w) qFatal("no control %s", name);
        return w;
    }

    // The directory the window lists and saves files in; it is removed with its contents in
    // cleanup.
    std::unique_ptr<QTemporaryDir> dir_;
    // Records every message box the window shows and supplies the scripted answers, which the
    // tests set with answer() before the action that asks.
    std::unique_ptr<FakePlatform> fakes_;
    std::unique_ptr<MainWindow> window_;
    // Not owned here: it points into the window and is valid only between init and cleanup.
    GridView* grid_ = nullptr;
};

// A radio button takes clicks on its mark and its caption, at its left end.
void clickKind(QWidget* window, const char* name) {
    // Found by object name under the given widget; the click lands 6 pixels from the left, halfway
    // down.
    auto* radio = window->findChild<QRadioButton*>(QString::fromLatin1(name));
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

void MainWindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Made before the window, which is given its platform.
    fakes_ = std::make_unique<FakePlatform>('.');
    // The window lists and writes files in the temporary directory, and starts with an empty list
    // of strings.
    window_ = std::make_unique<MainWindow>(fakes_->platform(), dir_->path().toStdString(), std::vector<std::string>{});
    grid_ = child<GridView>("StringGrid1");
    // Parented to the grid, so it is deleted with the window; it checks the model's signals and
    // indexes on every change and turns any broken rule into a test failure.
    new QAbstractItemModelTester(grid_->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, grid_);
    window_->show();
    // Geometry and focus checks depend on the window being mapped first.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void MainWindowTest::cleanup() {
    // Reset in the reverse order of init, so the window goes before the fakes and the directory it
    // was handed.
    window_.reset();
    fakes_.reset();
    dir_.reset();
}

void MainWindowTest::writePipeFile(const QString& name, int rows) {
    std::vector<NumberRow> content;
    // Row i has dimension 15 + 5 i, so 12 rows run 15, 20, ..., 70; the diameter is stored in
    // metres, 0.0216, and shown as 21.6 mm.
    for (int i = 0; i < rows; ++i) content.push_back(pipeRow(static_cast<int16_t>(15 + 5 * i), 0.0216f));
    const std::string bytes = encodeNumberFile(pipeLayout(), {"Stålrör", "Medeltjock", 0, "Rör", content.data(), rows});
    QFile file(dir_->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The directory is read when a kind button is clicked, so a file must be written before that
    // click to be listed.
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void MainWindowTest::selectPipeKindAndPick(const QString& name) {
    clickKind(window_.get(), "RoerButton");
    QComboBox* box = child<QComboBox>("ComboBox1");
    const int item = box->findText(name);
    QVERIFY(item >= 0);
    box->showPopup();
    QAbstractItemView* list = box->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(item, 0)).center());
}

QLineEdit* MainWindowTest::openEditor(int col, int modelRow) {
    const QModelIndex cell = grid_->model()->index(modelRow, col);
    grid_->setFocus();
    grid_->setCurrentIndex(cell);
    grid_->edit(cell);
    // The grid's editor can be placed as an index widget or only take the focus, so both places
    // are tried.
    auto* editor = qobject_cast<QLineEdit*>(grid_->indexWidget(cell) ? grid_->indexWidget(cell)
                                                                      : QApplication::focusWidget());
    if (!editor) qFatal("no cell editor");
    return editor;
}

void MainWindowTest::startsWithTheControlsInTheirPlacesAndActivates() {
    // The window's starting size and the controls' positions are fixed pixel values, so any layout
    // change shows here first.
    QCOMPARE(window_->size(), QSize(527, 410));
    QCOMPARE(child<QToolButton>("Spara")->geometry(), QRect(6, 4, 95, 21));
    QCOMPARE(child<QToolButton>("Avsluta")->geometry(), QRect(442, 4, 85, 21));
    QCOMPARE(child<QGroupBox>("MtrlVal")->geometry(), QRect(199, 28, 327, 105));
    QCOMPARE(child<QComboBox>("ComboBox1")->geometry(), QRect(6, 17, 125, 24));
    QCOMPARE(grid_->geometry(), QRect(6, 208, 520, 172));
    QCOMPARE(child<QToolButton>("Spara")->text(), QStringLiteral("&Spara"));
    QCOMPARE(child<QToolButton>("Spara")->toolTip(), QStringLiteral("  Spara materialfil  "));
    // The builder button stays hidden until the radiator kind is chosen.
    QVERIFY(child<QToolButton>("InmatnHlpButton")->isHidden());
    // The window's compact font is its own: the desktop's stays the default for other windows.
    QCOMPARE(child<QLineEdit>("Inform1")->font().pixelSize(), GridView::gridFont().pixelSize());
    QCOMPARE(child<QLineEdit>("Inform1")->font().family(), window_->font().family());
    QVERIFY(QGuiApplication::font().family() != window_->font().family());

    // The activation at start sets the title and refreshes the buttons of the empty name box.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // Compared before and after nothing else: the title is set by the first activation, not by
    // construction.
    QCOMPARE(window_->windowTitle(),
             QStringLiteral("BELMORA 2.09       Materialdataprogram för DUNKALP 2.xx, QUERSOLT 1.xx och PEMBRIK 1.xx"));
    // With the name box empty there is no file to save to, so the save button is off.
    QVERIFY(!child<QToolButton>("Spara")->isEnabled());
}

void MainWindowTest::pickingAPipeFileShowsItsRowsInTheDisplayFormats() {
    // Twelve rows are needed so the grid needs its vertical scroll bar.
    writePipeFile("Stalror.rrm", 12);
    clickKind(window_.get(), "RoerButton");
    QVERIFY(logic().RoerButton.checked());
    QVERIFY(child<QRadioButton>("RoerButton")->isChecked());
    // The list shows file names without the extension.
    QCOMPARE(child<QComboBox>("ComboBox1")->itemText(0), QStringLiteral("Stalror"));

    selectPipeKindAndPick("Stalror");
    QAbstractItemModel* model = grid_->model();
    QCOMPARE(model->rowCount(), 12);
    QCOMPARE(model->columnCount(), 5);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Inv. Diam.\n  mm   \n"));
    // Row 1 holds dimension 15 + 5 = 20.
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("20"));
    // 0.0216 m shown in mm with a leading space, so the numbers of the column line up.
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral(" 21.6"));
    QCOMPARE(model->index(1, 3).data().toString(), QStringLiteral("0.05000"));
    QCOMPARE(child<QLineEdit>("Inform1")->text(), QStringLiteral("Stålrör"));
    QCOMPARE(child<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Stalror"));
    // The columns the logic computes fill the grid exactly, beside the vertical scroll bar.
    QTRY_VERIFY(grid_->verticalScrollBar()->isVisible());
    // Scroll bar visibility changes after the layout pass, hence the retrying check above; the
    // horizontal one must stay off once the vertical one takes its width.
    QVERIFY(!grid_->horizontalScrollBar()->isVisible());
}

void MainWindowTest::typingIntoACellStoresTheValue() {
    writePipeFile("Stalror.rrm", 2);
    selectPipeKindAndPick("Stalror");
    QLineEdit* editor = openEditor(1, 0);
    editor->selectAll();
    // A comma is accepted as the decimal mark, and millimetres typed become metres stored: 33,5
    // gives 0.0335; the float compare is fuzzy.
    QTest::keyClicks(editor, "33,5");
    QCOMPARE(logic().doc.numbers(0).v[kInvDiam], 0.0335f);
    QVERIFY(logic().doc.unsavedChanges());
    // Each keystroke went to the logic; the editor shows the typed text while it is open.
    QCOMPARE(editor->text(), QStringLiteral("33,5"));
    // No message is shown for a valid number.
    QVERIFY(fakes_->messages.shown.empty());

    // The letter makes the text no number: exactly one error box appears, the last valid value
    // stays stored, and the editor stays open on the same cell.
    QTest::keyClicks(editor, "x");
    QCOMPARE(fakes_->messages.shown.size(), size_t{1});
    QCOMPARE(fakes_->messages.shown[0].kind, MessageKind::Error);
    QCOMPARE(logic().doc.numbers(0).v[kInvDiam], 0.0335f);
    QCOMPARE(grid_->indexWidget(grid_->model()->index(0, 1)), editor);
}

void MainWindowTest::resizingMovesTheAnchoredControlsAndRecomputesColumnWidths() {
    writePipeFile("Stalror.rrm", 2);
    selectPipeKindAndPick("Stalror");
    // Read before resizing so the growth of the first column can be measured.
    const int narrowFirstColumn = logic().StringGrid1.colWidth(0);
    // 200 pixels wider and 100 taller: the grid grows from 520 x 172 to 720 x 272, the kind group
    // moves right from x 199 to 399, the info group widens to 720 and the button at the bottom
    // moves down, while the save button stays put.
    window_->resize(727, 510);
    QCOMPARE(grid_->geometry(), QRect(6, 208, 720, 272));
    QCOMPARE(child<QGroupBox>("MtrlVal")->geometry(), QRect(399, 28, 327, 105));
    QCOMPARE(child<QGroupBox>("GroupBox1")->geometry(), QRect(6, 134, 720, 69));
    QCOMPARE(child<QToolButton>("SpeedButton1")->geometry(), QRect(74, 487, 33, 21));
    QCOMPARE(child<QToolButton>("Spara")->geometry(), QRect(6, 4, 95, 21));
    QCOMPARE(logic().StringGrid1.width, 720);
    // Only the first column takes the extra 40 pixels in this check; its width is computed by the
    // logic, not by Qt.
    QCOMPARE(logic().StringGrid1.colWidth(0), narrowFirstColumn + 40);
    // The header section is one pixel wider than the logic's column width.
    QCOMPARE(grid_->horizontalHeader()->sectionSize(1), logic().StringGrid1.colWidth(1) + 1);
    QVERIFY(!grid_->horizontalScrollBar()->isVisible());
}

void MainWindowTest::deleteEditsTheCellTextOrDeletesTheRow() {
    writePipeFile("Stalror.rrm", 3);
    selectPipeKindAndPick("Stalror");
    QLineEdit* editor = openEditor(0, 0);
    // The cursor goes before the first digit, so Delete removes the 1 of 15 and leaves 5.
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_Delete);
    QCOMPARE(editor->text(), QStringLiteral("5"));
    QCOMPARE(logic().doc.numbers(0).dim, 5);
    // Inside an open editor Delete edits text only: no row is removed and nothing is asked.
    QCOMPARE(logic().doc.rowCount(), 3);
    QVERIFY(fakes_->messages.shown.empty());

    // Escape closes the editor; with the grid focused and no editor open, Delete means removing
    // the current row.
    QTest::keyClick(editor, Qt::Key_Escape);
    grid_->setFocus();
    grid_->setCurrentIndex(grid_->model()->index(1, 2));
    QTest::keyClick(grid_, Qt::Key_Delete); // answered Yes by the scripted boxes
    // Exactly one question, the row removal, is shown.
    QCOMPARE(fakes_->messages.texts(), std::vector<std::string>{"Skall markerad dimension / rad tas bort ? "});
    QCOMPARE(logic().doc.rowCount(), 2);
    QCOMPARE(grid_->model()->rowCount(), 2);
    // Rows were 15, 20, 25; removing model row 1 leaves 15 and 25, so row 1 now reads 25.
    QCOMPARE(grid_->model()->index(1, 0).data().toString(), QStringLiteral("25"));
    // The removal leaves no editor open on the new current cell.
    QVERIFY(!grid_->indexWidget(grid_->currentIndex()));
}

void MainWindowTest::typingAListedNameKeepsTheRowsShown() {
    writePipeFile("Stalror.rrm", 2);
    writePipeFile("Annat.rrm", 5);
    selectPipeKindAndPick("Stalror");
    // Edits the document through the logic's own event path, so the rows hold an unsaved change
    // before the name is typed.
    logic().handleEvent([&] { logic().StringGrid1.editCell(0, 3, "40"); });
    QComboBox* box = child<QComboBox>("ComboBox1");
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, "Annat");
    // Tab moves the focus out, which is when the box acts on the typed name.
    QTest::keyClick(box, Qt::Key_Tab);
    // Leaving the box only names the file: the rows shown stay, ready to be saved under it.
    QVERIFY(fakes_->messages.shown.empty());
    // Two rows, not the five of the file with that name: leaving the box does not load it.
    QCOMPARE(grid_->model()->rowCount(), 2);
    QCOMPARE(logic().doc.numbers(0).dim, int16_t{40});
    QVERIFY(logic().doc.savedFile);
}

void MainWindowTest::choosingFromTheListWithTheKeyboardOrWheelIsAPick() {
    // Three files, listed in the order Injust, Radvent, Stalror, with row counts that tell which
    // one is loaded.
    writePipeFile("Injust.rrm", 2);
    writePipeFile("Radvent.rrm", 5);
    writePipeFile("Stalror.rrm", 3);
    clickKind(window_.get(), "RoerButton");
    QComboBox* box = child<QComboBox>("ComboBox1");
    box->setFocus();
    QWidget* typing = box->lineEdit(); // where the keys of the focused box arrive
    auto shows = [&](const char* name, int rows) {
        // Checks the box, the logic's current file name and the grid's row count together, so a
        // step that moves only the box's text fails.
        QCOMPARE(box->currentText(), QString::fromLatin1(name));
        QCOMPARE(logic().doc.currentName, std::string(name));
        QCOMPARE(grid_->model()->rowCount(), rows);
    };

    // The closed box steps from the empty name to the first one, then to the next.
    QTest::keyClick(typing, Qt::Key_Down);
    shows("Injust", 2);
    QTest::keyClick(typing, Qt::Key_Down);
    shows("Radvent", 5);

    // Alt+Down opens the list instead of stepping.
    QTest::keyClick(typing, Qt::Key_Down, Qt::AltModifier); // opens the list
    QTRY_VERIFY(box->view()->isVisible());
    // One step down from the current Radvent highlights Stalror, and Return picks it.
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    shows("Stalror", 3);

    // A step is a pick like any other: unsaved edits are asked about first.
    logic().handleEvent([&] { logic().StringGrid1.editCell(0, 3, "40"); });
    // No to the save question, so the edit is dropped and the step goes ahead.
    fakes_->messages.answer(Answer::No);
    // PageUp steps up one item, from Stalror to Radvent.
    QTest::keyClick(typing, Qt::Key_PageUp);
    // The only message is the save question, naming the file being left.
    QCOMPARE(fakes_->messages.texts(), std::vector<std::string>{"Skall ändringar i filen\rStalror\rsparas?"});
    shows("Radvent", 5);

    // F4 is another key that opens the list; Enter picks as Return does.
    QTest::keyClick(typing, Qt::Key_F4);
    QTRY_VERIFY(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Up);
    QTest::keyClick(box->view(), Qt::Key_Enter);
    shows("Injust", 2);

    const QPointF at = QRectF(box->rect()).center();
    // A delta of -120 is one wheel notch towards the user, which steps the box down by one item,
    // from Injust to Radvent.
    QWheelEvent down(at, box->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &down);
    shows("Radvent", 5);
}

void MainWindowTest::savingUnderATypedNameAsksOnceAndLeavesTheBox() {
    writePipeFile("Stalror.rrm", 2);
    selectPipeKindAndPick("Stalror");
    QComboBox* box = child<QComboBox>("ComboBox1");
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, "Kopia");
    // Each key reaches the logic, so its box already holds the whole typed name.
    QCOMPARE(logic().ComboBox1.text(), std::string("Kopia"));
    // A name that is not the loaded file turns the save button into save as.
    QCOMPARE(child<QToolButton>("Spara")->text(), QStringLiteral("&Spara som"));

    // The new name first asks whether to clear the table; No keeps the rows, so the new file gets
    // them.
    fakes_->messages.answer(Answer::No); // keep the rows shown for the new name
    QTest::mouseClick(child<QToolButton>("Spara"), Qt::LeftButton);
    QVERIFY(QFile::exists(dir_->filePath("Kopia.rrm")));
    // The new file is listed and sorts before Stalror.
    QCOMPARE(box->findText("Kopia"), 0);
    QCOMPARE(grid_->model()->index(1, 1).data().toString(), QStringLiteral(" 21.6"));
    // Saving moves the focus out of the name box, so the box is not left again later.
    QVERIFY(!box->hasFocus());
    // Moving on to the grid does not leave the box a second time.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, grid_->visualRect(grid_->model()->index(0, 0)).center());
    // The question was asked once, at the save; the grid click that follows adds none.
    QCOMPARE(fakes_->messages.texts(), std::vector<std::string>{"Nytt filnamn. Skall materialtabell raderas?"});
}

void MainWindowTest::closingIsRefusedWhenTheEditsCannotBeSaved() {
    clickKind(window_.get(), "RoerButton");
    // Typing into the first information line is an edit, with no file named.
    QTest::keyClicks(child<QLineEdit>("Inform1"), "Ny");
    QVERIFY(logic().doc.unsavedChanges());
    // Yes to saving, but no file is named: Yes asks for a name, the edits are kept and the window
    // stays open.
    QTest::mouseClick(child<QToolButton>("Avsluta"), Qt::LeftButton);
    QVERIFY(window_->isVisible());
    QCOMPARE(fakes_->messages.texts().back(), std::string("Skriv ett filnamn i rutan Filnamn och spara med Spara."));

    // No drops the edits, and close() then returns true.
    fakes_->messages.answer(Answer::No);
    QVERIFY(window_->close());
    QVERIFY(!window_->isVisible());
}

void MainWindowTest::omShowsTheAboutTextsAndTheRadiatorButtonTheBuilder() {
    AboutDialog about;
    // The window shows the dialog this factory returns, so the test can read it after the window
    // has filled it.
    window_->setAboutDialog([&about] { return &about; });
    QStringList shown;
    // The button click below runs the dialog modally and does not return until it closes; this
    // timer fires inside that modal loop, reads the three labels and presses OK.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        for (const char* name : {"ProductName", "Version", "Kommentar"})
            shown << dialog->findChild<QLabel*>(QString::fromLatin1(name))->text();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    });
    QTest::mouseClick(child<QToolButton>("SpeedButton1"), Qt::LeftButton);
    QCOMPARE(shown, (QStringList{"BELMORA", "Version 2.09", "Materialprogram för dunkalp, quersolt, pembrik"}));
    // OK hides the dialog rather than leaving it shown.
    QVERIFY(about.isHidden());

    QWidget builder;
    int made = 0;
    // Counts how often the window asks for the builder, to show it is made once and then kept.
    window_->setBuilderWindow([&] {
        ++made;
        return &builder;
    });
    clickKind(window_.get(), "RadiatorButton");
    // Choosing the radiator kind only shows the builder button; the window is not made yet.
    QCOMPARE(made, 0); // the builder is made when it is first shown, not to be hidden
    QToolButton* skapa = child<QToolButton>("InmatnHlpButton");
    QVERIFY(skapa->isVisible());
    QTest::mouseClick(skapa, Qt::LeftButton);
    QVERIFY(builder.isVisible());
    // Changing to the pipe kind hides both the builder and its button.
    clickKind(window_.get(), "RoerButton");
    QVERIFY(!builder.isVisible());
    QVERIFY(!skapa->isVisible());
    clickKind(window_.get(), "RadiatorButton");
    QTest::mouseClick(skapa, Qt::LeftButton);
    QVERIFY(builder.isVisible());
    // The second showing reuses the window made the first time.
    QCOMPARE(made, 1);
}

namespace {

QStringList menuTexts(QLineEdit* edit) {
    // createStandardContextMenu hands the menu to the caller, so unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

} // namespace

void MainWindowTest::contextMenusOfEditBoxesAndGridCellsAreSwedish() {
    // Installs the Swedish Qt translations for the application; false means they could not be
    // loaded.
    QVERIFY(installSwedishQtTexts(*qApp));
    writePipeFile("Stalror.rrm", 2);
    selectPipeKindAndPick("Stalror");
    // The same check for an information line and for the grid's cell editor, which Qt builds
    // separately.
    for (QLineEdit* edit : {child<QLineEdit>("Inform1"), openEditor(1, 0)}) {
        const QStringList texts = menuTexts(edit);
        QVERIFY2(texts.contains(QStringLiteral("Klistra &in")), qPrintable(texts.join(QLatin1Char('|'))));
        // The English entry must not remain beside the Swedish one.
        QVERIFY(!texts.contains(QStringLiteral("&Paste")));
    }
}

void MainWindowTest::theBuilderOpensFromTheKeyboard() {
    QWidget builder;
    window_->setBuilderWindow([&] { return &builder; });
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // The builder button is shown only for the radiator kind.
    clickKind(window_.get(), "RadiatorButton");
    QToolButton* skapa = child<QToolButton>("InmatnHlpButton");
    // Its Alt letter.
    QTest::keyClick(window_.get(), Qt::Key_K, Qt::AltModifier);
    // The button is clicked with a short delay after its Alt letter, so the check retries.
    QTRY_VERIFY(builder.isVisible()); // a button's Alt letter clicks it a moment later
    builder.hide();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // Tab from the drive pressure reaches it, and Space presses it; then Tab goes on to the kinds.
    child<QLineEdit>("Edit2")->setFocus();
    // In the tab order, the drive pressure box is followed by the builder button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), skapa);
    QTest::keyClick(skapa, Qt::Key_Space);
    QTRY_VERIFY(builder.isVisible());
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    skapa->setFocus();
    QTest::keyClick(skapa, Qt::Key_Tab);
    // After the builder button the tab order goes on to a kind radio button.
    QVERIFY(qobject_cast<QRadioButton*>(QApplication::focusWidget()));
    // Shortcut texts name the keys in Swedish.
    installSwedishQtTexts(*qApp);
    QCOMPARE(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z).toString(QKeySequence::NativeText),
             QStringLiteral("Ctrl+Skift+Z"));
}

void MainWindowTest::anAltLetterOfTwoControlsActsOnTheFirstThenMovesOn() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // A disabled control is passed over.
    QVERIFY(!child<QToolButton>("Radera")->isEnabled());
    QTest::keyClick(window_.get(), Qt::Key_R, Qt::AltModifier);
    QVERIFY(logic().RadiatorButton.checked());

    writePipeFile(QStringLiteral("Stal.rrm"), 2);
    selectPipeKindAndPick(QStringLiteral("Stal"));
    QVERIFY(child<QToolButton>("Radera")->isEnabled());
    // Counted now so the next check sees exactly one new message.
    const auto shown = fakes_->messages.shown.size();

    // "&Radera" comes before "&Radiator": it asks about the file first (answered No).
    fakes_->messages.answer(Answer::No);
    // Radera now comes first for the letter; it asks whether to delete the file, and No leaves the
    // file and the kind as they were.
    QTest::keyClick(window_.get(), Qt::Key_R, Qt::AltModifier);
    QCOMPARE(fakes_->messages.shown.size(), shown + 1);
    QVERIFY(!logic().RadiatorButton.checked());
    // The second press of the same letter moves on to the next control with it.
    QTest::keyClick(window_.get(), Qt::Key_R, Qt::AltModifier);
    QVERIFY(logic().RadiatorButton.checked());
    QVERIFY(QFile::exists(dir_->filePath(QStringLiteral("Stal.rrm"))));

    // "&Materialinformation" takes the focus to its first line; again, "&Manual" opens the manual.
    QTest::keyClick(window_.get(), Qt::Key_M, Qt::AltModifier);
    // The group label's letter moves the focus to the group's first line.
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("Inform1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    // The manual cannot be found here, which shows as a message.
    QCOMPARE(fakes_->messages.texts().back(), std::string("Hittar ej manual"));

    // Another key between two presses starts again at the first control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("Inform1"));
    // A different key between the presses resets the cycle, so the next Alt+M goes to the first
    // control, not the second.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("Inform1"));
}

void MainWindowTest::captionsReadOnALightAndADarkPalette() {
    // Kept so the palette can be put back; a changed application palette would reach the later
    // tests.
    const QPalette original = QApplication::palette();
    auto caption = [this] { return child<QGroupBox>("GroupBox1")->palette().color(QPalette::WindowText); };
    auto window = [this] { return window_->palette().color(QPalette::Window); };
    QPalette light = original;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    QApplication::setPalette(light);
    QCoreApplication::processEvents();
    // On a light window background the group caption is drawn in a fixed navy.
    QCOMPARE(caption(), QColor(0, 0, 128));
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents(); // the new palette reaches the widgets by posted events
    // Far from the window's colour; the controls in the group keep the ordinary text colour.
    QVERIFY(qAbs(caption().lightness() - window().lightness()) > 100);
    // Only the caption is recoloured: a control inside the group follows the application's dark
    // text colour.
    QCOMPARE(child<QLineEdit>("Inform1")->palette().color(QPalette::WindowText), QColor(230, 230, 230));
    QApplication::setPalette(original);
    QCoreApplication::processEvents();
}

void MainWindowTest::aBlockIsCopiedPastedUndoneAndRedoneWithTheKeys() {
    writePipeFile("Stalror.rrm", 3);
    selectPipeKindAndPick("Stalror");
    grid_->setFocus();
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cellCentre(0, 0));
    QTest::keyClick(grid_, Qt::Key_Right, Qt::ShiftModifier);
    // Shift+Right then Shift+Down makes a two-by-two block from the clicked cell: dimensions and
    // diameters of rows 0 and 1.
    QTest::keyClick(grid_, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid_, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    // Plain text has cells joined by tabs and rows ended by newlines, in the grid's display format
    // with the leading space kept.
    QCOMPARE(copied->text(), QStringLiteral("15\t 21.6\n20\t 21.6\n"));
    // An HTML table is put on the clipboard beside the text.
    QVERIFY2(copied->html().contains(QStringLiteral("<td>20</td><td> 21.6</td>")), qPrintable(copied->html()));

    // Pasted at the third row, the block needs one row more.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cellCentre(0, 2));
    // Pasting two rows at row 2 of 3 overwrites row 2 and adds a fourth row: dimensions 15, 20,
    // 15, 20.
    QTest::keyClick(grid_, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(dims(), (std::vector<int>{15, 20, 15, 20}));
    QCOMPARE(grid_->model()->rowCount(), 4);
    // The pasted block of four cells stays selected.
    QCOMPARE(grid_->selectionModel()->selectedIndexes().size(), 4);
    QVERIFY(logic().doc.unsavedChanges());

    QTest::keyClick(grid_, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(dims(), (std::vector<int>{15, 20, 25}));
    QCOMPARE(grid_->model()->index(2, 0).data().toString(), QStringLiteral("25"));
    // Undo back to the loaded state also clears the unsaved flag.
    QVERIFY(!logic().doc.unsavedChanges());
    // Ctrl+Y redoes the paste, extra row included.
    QTest::keyClick(grid_, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(dims(), (std::vector<int>{15, 20, 15, 20}));
    QTest::keyClick(grid_, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is a second redo key.
    QTest::keyClick(grid_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(grid_->model()->index(3, 0).data().toString(), QStringLiteral("20"));
    QVERIFY(logic().doc.unsavedChanges());
    // No copy, paste, undo or redo showed a message.
    QVERIFY(fakes_->messages.shown.empty());
}

void MainWindowTest::aBlockSelectedWithTheMouseIsCutAndTheMenuOffersTheEdits() {
    writePipeFile("Stalror.rrm", 3);
    selectPipeKindAndPick("Stalror");
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
    // A shift-click extends the selection from the first click.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(1, 1));
    // By this result and the select-all result below, the block reads left, top, right, bottom,
    // with model row r at r + 3: rows 0 and 1 of column 1 give {1, 3, 1, 4}.
    QCOMPARE(grid_->selectedBlock(), (CellBlock{1, 3, 1, 4}));

    QStringList texts;
    for (QAction* action : grid_->actions()) texts << action->text();
    // The grid's own actions, in this order, are what the tests trigger by index below.
    QCOMPARE(texts, (QStringList{"Ångra", "Gör om", "Klipp ut", "Kopiera", "Klistra in", "Markera alla"}));
    // Cut copies the two diameters and clears them to zero, shown as empty cells; row 2 is outside
    // the block and keeps its value.
    grid_->actions()[2]->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(" 21.6\n 21.6\n"));
    QCOMPARE(logic().doc.numbers(0).v[kInvDiam], 0.0f);
    QCOMPARE(logic().doc.numbers(1).v[kInvDiam], 0.0f);
    QCOMPARE(logic().doc.numbers(2).v[kInvDiam], 0.0216f);
    QCOMPARE(grid_->model()->index(0, 1).data().toString(), QString());
    // Undo brings both cut values back.
    grid_->actions()[0]->trigger();
    QCOMPARE(logic().doc.numbers(0).v[kInvDiam], 0.0216f);
    QCOMPARE(grid_->model()->index(0, 1).data().toString(), QStringLiteral(" 21.6"));

    grid_->actions()[5]->trigger();
    // All three rows of all five columns: {0, 3, 4, 5} by the same reading.
    QCOMPARE(grid_->selectedBlock(), (CellBlock{0, 3, 4, 5}));
}

void MainWindowTest::theInformationLinesAreUndoneWithTheGridsKeys() {
    writePipeFile("Stalror.rrm", 2);
    selectPipeKindAndPick("Stalror");
    auto* line = child<QLineEdit>("Inform1");
    line->setFocus();
    // Moves the cursor to the end without selecting, so the typed text is appended.
    line->end(false);
    QTest::keyClicks(line, QStringLiteral(" nytt"));
    QCOMPARE(logic().doc.field(Document::Field::Info1), std::string("Stålrör nytt"));
    QVERIFY(logic().doc.unsavedChanges());
    // Ctrl+Z in the information line is taken by the document's undo, not only the line edit's
    // own, so the stored field and the unsaved flag go back too.
    QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(line->text(), QStringLiteral("Stålrör"));
    QVERIFY(!logic().doc.unsavedChanges());
    // Redo restores the text in the line and in the document.
    QTest::keyClick(line, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(line->text(), QStringLiteral("Stålrör nytt"));
    QCOMPARE(logic().doc.field(Document::Field::Info1), std::string("Stålrör nytt"));
    QVERIFY(logic().doc.unsavedChanges());
}

void MainWindowTest::aRowWithoutItsNameIsRefusedWithTheFocusOnItsCell() {
    clickKind(window_.get(), "RadiatorButton");
    QComboBox* box = child<QComboBox>("ComboBox1");
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("Ny"));
    // Rows are set straight in the document, not through the grid: row 0 gets only a name, row 1
    // only a value in column 1.
    logic().doc.setRowCount(2);
    logic().doc.writeCell(0, 0, "PK-11");
    logic().doc.writeCell(1, 1, "600");
    // The new name asks whether to clear the table; No keeps the rows written above.
    fakes_->messages.answer(Answer::No); // a new name: the rows stay

    QTest::mouseClick(child<QToolButton>("Spara"), Qt::LeftButton);
    // The message counts rows from 1, so model row 1 is called row 2.
    QCOMPARE(QString::fromStdString(fakes_->messages.shown.back().text),
             QStringLiteral("Rad 2 har värden men ingen beteckning. Skriv en beteckning eller ta bort raden."));
    // The refused save writes no file.
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("Ny.trm"))));
    // The focus is moved to the grid after the message, so the check retries; the current cell is
    // the missing name of that row.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid_));
    QCOMPARE(grid_->currentIndex(), grid_->model()->index(1, 0));
}

void MainWindowTest::aFileAnotherHoldsIsShownReadOnlyAndFollowsItsHolder() {
    writePipeFile("Stalror.rrm", 2);
    // Anna's editor on this computer: this process, which runs.
    const LockHolder anna{"anna", thisComputer(), thisProcess(), 0};
    // The lock file sits beside the data file in the same directory.
    QFile lock(dir_->filePath(".~belmora.Stalror.rrm#"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::fromStdString(lockText(anna)));
    lock.close();
    selectPipeKindAndPick("Stalror");
    // The pick shows one message about the lock.
    QCOMPARE(fakes_->messages.shown.size(), size_t{1});
    QVERIFY(window_->windowTitle().endsWith(QStringLiteral("(skrivskyddad)")));
    QVERIFY(!child<QToolButton>("Spara")->isEnabled());

    // Keys open no cell editor and reach no field.
    grid_->setFocus();
    grid_->setCurrentIndex(grid_->model()->index(0, 1));
    // A key that would open an editor on a writable grid leaves the focus on the grid.
    QTest::keyClicks(grid_, "7");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid_));
    auto* info = child<QLineEdit>("Inform1");
    QTest::keyClicks(info, "x");
    // The information line refuses typing too, and nothing becomes unsaved.
    QCOMPARE(info->text(), QStringLiteral("Stålrör"));
    QVERIFY(!logic().doc.unsavedChanges());
    QCOMPARE(fakes_->messages.shown.size(), size_t{1});

    // Anna saves four rows: they are shown without a word from the user.
    writePipeFile("Stalror.rrm", 4);
    // The grid reloads on its own within five seconds; no question or message is added.
    QTRY_COMPARE_WITH_TIMEOUT(grid_->model()->rowCount(), 4, 5000);
    QCOMPARE(fakes_->messages.shown.size(), size_t{1});
}

// Alt+P imports the document the file dialog names into the rows shown, as an edit Ctrl+Z takes
// back; Alt+E exports the rows shown. Both wait for a kind.
void MainWindowTest::importAndExportAreReachedWithTheirAltLetters() {
    const QString table = dir_->filePath(QStringLiteral("tabell.csv"));
    QFile file(table);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Semicolon-separated columns, decimal commas and CRLF line ends; the name is written with its
    // letter as a single byte, and the grid below shows it read as that letter.
    file.write("Beteckning;Hojd;Bredd;MaxEffekt;Vattenvolym;TilloppTemp;ReturTemp;RumsTemp;NFaktor\r\n"
               "V\xE4gg 22-600x400;600;400;480;1,2;55;45;20;1,3\r\n");
    file.close();
    std::vector<bool> asked;
    // Captured by reference, so changing it later changes what the chooser returns on the next
    // call.
    QString answer = table;
    window_->setExchangeFileChooser([&](bool exporting) {
        // Records whether each call was for export, so the order of import and export can be
        // checked.
        asked.push_back(exporting);
        return std::optional<MainWindow::ExchangeFile>{{answer, true}};
    });
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // With no kind chosen there are no rows to exchange, so both buttons are off.
    QVERIFY(!child<QToolButton>("Importera")->isEnabled());
    QVERIFY(!child<QToolButton>("Exportera")->isEnabled());
    clickKind(window_.get(), "RadiatorButton");
    QVERIFY(child<QToolButton>("Importera")->isEnabled());

    // Alt+P clicks the import button a moment later, hence the retrying check.
    QTest::keyClick(window_.get(), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(asked, std::vector<bool>{false});
    QCOMPARE(grid_->model()->index(0, 0).data().toString(), QStringLiteral("Vägg 22-600x400"));
    QVERIFY(logic().doc.unsavedChanges());
    grid_->setFocus();
    QTest::keyClick(grid_, Qt::Key_Z, Qt::ControlModifier);
    // The import is one edit: Ctrl+Z empties the imported name cell.
    QCOMPARE(grid_->model()->index(0, 0).data().toString(), QString());
    // Redo brings the imported row back before the export, so there is a row to write.
    QTest::keyClick(grid_, Qt::Key_Y, Qt::ControlModifier);

    answer = dir_->filePath(QStringLiteral("ut.csv"));
    QTest::keyClick(window_.get(), Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(asked, (std::vector<bool>{false, true}));
    QFile written(answer);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The export keeps the semicolons, decimal commas and CRLF ends, and writes the name's letter
    // in its two-byte UTF-8 form.
    QVERIFY(written.readAll().contains("V\xC3\xA4gg 22-600x400;600;400;480;1,2;55;45;20;1,3\r\n"));
}

// Creates the application the widgets need and runs every private slot in order.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
