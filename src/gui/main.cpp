// The editor: the main window with its About dialog, the radiator list builder and the
// output and exponent converter. Only the main window is shown; closing it ends the program.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

#include "app/program_directory.h"
#include "app/start_options.h"
#include "gui/about_dialog.h"
#include "gui/builder_window.h"
#include "gui/converter_window.h"
#include "gui/grid_view.h"
#include "gui/main_window.h"
#include "gui/pdf_printer.h"
#include "gui/qt_ports.h"
#include "gui/qt_printer.h"
#include "gui/tool_window_font.h"
#include "gui/translations.h"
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

} // namespace

int main(int argc, char* argv[]) {
    using namespace belmora;
    // Help and version need no display.
    if (const auto information = startInformation({argv + (argc > 0 ? 1 : 0), argv + argc})) {
        std::fputs(information->c_str(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    installSwedishQtTexts(app);

    QtMessageBoxes messages;
    QtSound sound;
    QtShell shell;
    QtScreenMetrics metrics(GridView::gridFont());
    QtLocaleInfo locale;
    QtPrinter printer;
    QtPdfFiles pdfFiles;
    Platform platform{messages, sound, shell, metrics, locale, printer, pdfFiles};
    // The builder sizes its grid's columns in its own font.
    QtScreenMetrics builderMetrics(toolWindowFont());
    Platform builderPlatform{messages, sound, shell, builderMetrics, locale, printer, pdfFiles};

    MainWindow window(platform, programDirectory(), argumentsAfterProgramName());
    AboutDialog about;
    TInmatnHlp builderLogic(builderPlatform, window.logic());
    TNfaktor converterLogic(platform);
    // The builder shows the converter, so the converter's window must exist first.
    ConverterWindow converter(converterLogic);
    BuilderWindow builder(builderLogic, converter);
    for (QWidget* secondary : {static_cast<QWidget*>(&about), static_cast<QWidget*>(&builder),
                               static_cast<QWidget*>(&converter)})
        secondary->setAttribute(Qt::WA_QuitOnClose, false);
    window.setAboutDialog(&about);
    window.setBuilderWindow(&builder);

    window.show();
    // The start counts as an activation also where no window manager hands out the focus.
    window.activateWindow();
    return app.exec();
}
