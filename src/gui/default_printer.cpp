#include "gui/default_printer.h"

#include <QCoreApplication>

#include "platform/errors.h"

namespace belmora {

Printer& DefaultPrinter::printer() {
    if (printer_) return *printer_;
    // Beside the executable in the build tree; installed, in the program's own library directory.
    const QString exeDir = QCoreApplication::applicationDirPath();
    QString failure;
    for (const QString& dir : {exeDir, exeDir + QStringLiteral("/" BELMORA_PRINTER_MODULE_DIR)}) {
        module_.setFileName(dir + QStringLiteral("/belmora_printer"));
        if (module_.load()) break;
        failure = module_.errorString();
    }
    auto make = reinterpret_cast<MakeDefaultPrinter>(module_.resolve(kMakeDefaultPrinter));
    if (!make)
        throw BelmoraError("Utskriftsdelen av programmet kan inte laddas:\r" + failure.toStdString());
    printer_.reset(make());
    return *printer_;
}

} // namespace belmora
