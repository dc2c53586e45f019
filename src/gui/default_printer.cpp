#include "gui/default_printer.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/errors.h"

namespace belmora {

Printer& DefaultPrinter::printer() {
    if (printer_) return *printer_;
    // Beside the executable in the build tree; installed, in the program's own library directory.
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString places[] = {exeDir, QDir::cleanPath(exeDir + QStringLiteral("/" BELMORA_PRINTER_MODULE_DIR))};
    for (const QString& dir : places) {
        module_.setFileName(dir + QStringLiteral("/belmora_printer"));
        if (module_.load()) break;
    }
    auto make = reinterpret_cast<MakeDefaultPrinter>(module_.resolve(kMakeDefaultPrinter));
    if (!make)
        throw BelmoraError("Utskriftsdelen av programmet (libbelmora_printer.so) kan inte laddas.\rDen söks i\r" +
                           places[0].toStdString() + "\roch\r" + places[1].toStdString());
    printer_.reset(make());
    return *printer_;
}

} // namespace belmora
