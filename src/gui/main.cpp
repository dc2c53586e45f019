// The editor: the main window with its About dialog, the radiator list builder and the
// output and exponent converter. Only the main window is shown at start, and only it is made
// then: the others are made the first time they are shown and kept for the rest of the run.
// Closing the main window ends the program.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

#include "app/program_directory.h"
#include "app/start_options.h"
#include "gui/about_dialog.h"
#include "gui/builder_window.h"
#include "gui/converter_window.h"
#include "gui/grid_view.h"
#include "gui/main_window.h"
#include "gui/pdf_printer.h"
#include "gui/qt_ports.h"
#include "gui/default_printer.h"
#include "gui/tool_window_font.h"
#include "gui/translations.h"
#include "gui/work_indicator.h"
#include "platform/errors.h"
#include "workspace/materialdata.h"

namespace {

std::vector<std::string> argumentsAfterProgramName() {
    std::vector<std::string> args;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) args.push_back(all[i].toStdString());
    return args;
}

std::string absolute(const QString& dir) {
    return QDir::cleanPath(QDir(dir).absolutePath()).toStdString();
}

// BELMORA_PROGRAM_DIR, else the user's own directory for an installed editor, else the
// directory of the executable, where the design programs and their material files lie.
std::string programDirectory() {
    const QString chosen = qEnvironmentVariable("BELMORA_PROGRAM_DIR");
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    belmora::ProgramDirectoryPlaces places{chosen.isEmpty() ? std::string() : absolute(chosen),
                                           absolute(exeDir),
                                           absolute(exeDir + QStringLiteral("/" BELMORA_INSTALLED_SAMPLES)),
                                           absolute(userData + QStringLiteral("/belmora/program"))};
    try {
        return belmora::chooseProgramDirectory(places);
    } catch (const belmora::BelmoraError& error) {
        // The window shows the directory; its file operations report what is wrong with it.
        std::fprintf(stderr, "belmora: %s\n", error.what());
        return places.userProgramDir;
    }
}

// The windows the start does not show, made on first use.
class SecondaryWindows {
public:
    SecondaryWindows(belmora::Platform platform, belmora::TMaterialdata& main, const QWidget& mainWindow)
        : platform_(platform), main_(main), mainWindow_(mainWindow) {}

    belmora::AboutDialog* about() {
        if (!about_) about_ = secondary(std::make_unique<belmora::AboutDialog>());
        return about_.get();
    }

    QWidget* builder() {
        if (!builder_) {
            // The builder sizes its grid's columns in its own font.
            builderMetrics_ = std::make_unique<belmora::QtScreenMetrics>(belmora::toolWindowFont());
            belmora::Platform builderPlatform{platform_.messages, platform_.sound,  platform_.shell,
                                              *builderMetrics_,   platform_.locale, platform_.printer,
                                              platform_.pdfFiles, platform_.work};
            builderLogic_ = std::make_unique<belmora::TInmatnHlp>(builderPlatform, main_);
            converterLogic_ = std::make_unique<belmora::TNfaktor>(platform_, &main_);
            // The builder shows the converter, so the converter's window must exist first.
            converter_ = secondary(std::make_unique<belmora::ConverterWindow>(*converterLogic_));
            builder_ = secondary(std::make_unique<belmora::BuilderWindow>(*builderLogic_, *converter_));
            builder_->setAvoided([this] { return mainGrid(); });
        }
        return builder_.get();
    }

private:
    // The main window's editing grid on the screen; the whole window while it has none.
    QRect mainGrid() const {
        const auto* grid = mainWindow_.findChild<const QWidget*>(QStringLiteral("StringGrid1"));
        const QWidget& shown = grid ? *grid : mainWindow_;
        return QRect(shown.mapToGlobal(QPoint(0, 0)), shown.size());
    }

    // Closing one of them does not end the program.
    template <class Window>
    static std::unique_ptr<Window> secondary(std::unique_ptr<Window> window) {
        window->setAttribute(Qt::WA_QuitOnClose, false);
        return window;
    }

    belmora::Platform platform_;
    belmora::TMaterialdata& main_;
    const QWidget& mainWindow_;
    std::unique_ptr<belmora::AboutDialog> about_;
    std::unique_ptr<belmora::QtScreenMetrics> builderMetrics_;
    std::unique_ptr<belmora::TInmatnHlp> builderLogic_;
    std::unique_ptr<belmora::TNfaktor> converterLogic_;
    std::unique_ptr<belmora::ConverterWindow> converter_;
    std::unique_ptr<belmora::BuilderWindow> builder_;
};

} // namespace

int main(int argc, char* argv[]) {
    using namespace belmora;
    // Help and version need no display.
    if (const auto information = startInformation({argv + (argc > 0 ? 1 : 0), argv + argc})) {
        std::fputs(information->text.c_str(), information->exitStatus == 0 ? stdout : stderr);
        return information->exitStatus;
    }
    QApplication app(argc, argv);
    installSwedishQtTexts(app);

    QtMessageBoxes messages;
    QtSound sound;
    QtShell shell;
    QtScreenMetrics metrics(GridView::gridFont());
    QtLocaleInfo locale;
    DefaultPrinter printer;
    QtPdfFiles pdfFiles;
    QtWorkIndicator work;
    Platform platform{messages, sound, shell, metrics, locale, printer, pdfFiles, work};

    MainWindow window(platform, programDirectory(), argumentsAfterProgramName());
    SecondaryWindows secondary(platform, window.logic(), window);
    window.setAboutDialog([&secondary] { return secondary.about(); });
    window.setBuilderWindow([&secondary] { return secondary.builder(); });

    window.show();
    // The start counts as an activation also where no window manager hands out the focus.
    window.activateWindow();
    return app.exec();
}
