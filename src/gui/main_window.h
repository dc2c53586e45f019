#pragma once
// The main window of the editor: shows the state of its logic `TMaterialdata` and hands every
// event of the user to it. It owns no rules.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include "platform/ports.h"

class QComboBox;
class QGroupBox;

namespace belmora {

class AboutDialog;
class EditBox;
class GridModel;
class GridView;
class TMaterialdata;
struct Control;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 527;
    static constexpr int kClientHeight = 410;

    // `programDir`: the directory of the design programs and their material files.
    // `args`: the command-line arguments after the program name.
    MainWindow(Platform platform, const std::string& programDir, std::vector<std::string> args,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    TMaterialdata& logic() { return *logic_; }

    // The About dialog and the radiator list builder (shown and hidden as the logic asks) are
    // made by these the first time they are shown, so that the start makes only this window.
    void setAboutDialog(std::function<AboutDialog*()> make);
    void setBuilderWindow(std::function<QWidget*()> make);
    // The document Importera… reads or Exportera… writes: a file dialog asks, unless a test
    // answers. Exporting, `excelCsv` says that a CSV table is wanted in Excel's Swedish form.
    struct ExchangeFile {
        QString path;
        bool excelCsv = false;
    };
    using ExchangeFileChooser = std::function<std::optional<ExchangeFile>(bool exporting)>;
    void setExchangeFileChooser(ExchangeFileChooser choose) { chooseExchangeFile_ = std::move(choose); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Anchor { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };
    struct Anchored {
        Control* control;
        QRect designed;
        int anchors;
    };

    void createTopButtons();
    void createFileNameBox();
    void createDrivePressure();
    void createKindButtons();
    void createInformation();
    void createGrid();
    // Undo, redo and the clipboard on the grid: keys and the right-click menu.
    void createGridEditing();
    void copySelectedBlock();
    void pasteAtCurrentCell();
    void createBottomRow();
    void connectLogic();
    // The grid and the field boxes take no typing while the logic shows a file read-only.
    void showWhetherReadOnly();
    void centreOnScreen();

    // A button of the toolbar kind, which never takes the focus; `picture` where it has one.
    void speedButton(Control& control, const char* name, std::optional<QStyle::StandardPixmap> picture,
                     QWidget* parent, std::function<void()> click);
    QGroupBox* groupBox(Control& control, const char* name, QWidget* parent);
    void editBox(EditBox& control, const char* name, QWidget* parent);
    void label(Control& control, const char* name, QWidget* parent);
    // The group's caption is bold and navy; its controls keep the window's font and colour.
    void markCaption(QGroupBox* group);
    void colourCaption(QGroupBox* group);

    // Runs a user event through the logic's event boundary.
    void run(const std::function<void()>& event);
    void leaveOnFocusOut(QWidget* widget, std::function<void()> leave);
    void anchor(Control& control, int anchors);
    void applyAnchors();

    std::unique_ptr<TMaterialdata> logic_;
    GridModel* gridModel_ = nullptr;
    GridView* grid_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QComboBox* fileNameBox_ = nullptr;
    // A choice in the box's list, as against the typed text matching an item when editing ends.
    bool choosingFromList_ = false;
    std::vector<Control*> mirrored_;
    std::vector<Anchored> anchored_;
    std::vector<QGroupBox*> captionGroups_;
    std::vector<std::pair<QObject*, std::function<void()>>> leaveHandlers_;
    // The boxes of the fields saved with the rows: their Ctrl+Z and Ctrl+Y walk the document's
    // history, as the grid's do, instead of the box's own.
    std::vector<QObject*> fieldBoxes_;
    // How the grid's cells are edited, kept while a file is shown read-only.
    QAbstractItemView::EditTriggers gridEditTriggers_;
    // How often a file shown read-only is looked at for its holder's saves.
    static constexpr int kFollowHeldFileMs = 2000;
    std::function<AboutDialog*()> makeAbout_;
    std::function<QWidget*()> makeBuilder_;
    ExchangeFileChooser chooseExchangeFile_;
    QPointer<QWidget> builder_; // once made
};

} // namespace belmora
