#include "gui/default_printer.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/errors.h"

namespace belmora {

namespace {
// The module's file as the build names it on this system, for the message when it is missing.
#ifdef _WIN32
constexpr const char* kPrinterModuleFile = "belmora_printer.dll";
#else
constexpr const char* kPrinterModuleFile = "libbelmora_printer.so";
#endif
} // namespace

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
        throw BelmoraError(std::string("Utskriftsdelen av programmet (") + kPrinterModuleFile +
                           ") kan inte laddas.\rDen söks i\r" +
                           places[0].toStdString() + "\roch\r" + places[1].toStdString());
    printer_.reset(make());
    return *printer_;
}

} // namespace belmora
