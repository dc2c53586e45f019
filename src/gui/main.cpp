// The editor: the main window with its About dialog, the radiator list builder and the
// output and exponent converter. Only the main window is shown; closing it ends the program.
#include <QApplication>
#include <QDir>

#include "gui/about_dialog.h"
#include "gui/builder_window.h"
#include "gui/converter_window.h"
#include "gui/grid_view.h"
#include "gui/main_window.h"
#include "gui/qt_ports.h"
#include "gui/qt_printer.h"
#include "workspace/materialdata.h"

namespace {

// The directory of the executable, where the design programs and their material files lie.
// BELMORA_PROGRAM_DIR names another one.
std::string programDirectory() {
    const QString chosen = qEnvironmentVariable("BELMORA_PROGRAM_DIR");
    return QDir(chosen.isEmpty() ? QCoreApplication::applicationDirPath() : chosen).absolutePath().toStdString();
}

std::vector<std::string> argumentsAfterProgramName() {
    std::vector<std::string> args;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) args.push_back(all[i].toStdString());
    return args;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace belmora;
    QApplication app(argc, argv);

    QtMessageBoxes messages;
    QtSound sound;
    QtShell shell;
    QtScreenMetrics metrics(GridView::gridFont());
    QtLocaleInfo locale;
    QtPrinter printer;
    Platform platform{messages, sound, shell, metrics, locale, printer};

    MainWindow window(platform, programDirectory(), argumentsAfterProgramName());
    AboutDialog about;
    TInmatnHlp builderLogic(platform, window.logic());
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
