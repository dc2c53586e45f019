#pragma once
// The printer port on the system's default printer, made the first time something is printed.
// The printer itself lives in a module of its own (belmora_printer), loaded then: print support
// and the printing system's libraries are not loaded at start, where nothing is printed.
#include <QLibrary>
#include <memory>

#include "platform/ports.h"

namespace belmora {

// The module's one entry point, which the editor looks up by this name when it first prints.
using MakeDefaultPrinter = Printer* (*)();
inline constexpr const char* kMakeDefaultPrinter = "belmoraMakeDefaultPrinter";

class DefaultPrinter : public Printer {
public:
    PrinterCaps capabilities() override { return printer().capabilities(); }
    void beginJob(const std::string& title) override { printer().beginJob(title); }
    void newPage() override { printer().newPage(); }
    void endJob() override { printer().endJob(); }
    void abortJob() override { printer().abortJob(); }
    void setFont(const std::string& family, int pointSize) override { printer().setFont(family, pointSize); }
    int fontPointSize() override { return printer().fontPointSize(); }
    void textOut(int x, int y, const std::string& text) override { printer().textOut(x, y, text); }
    int textWidth(const std::string& text) override { return printer().textWidth(text); }

private:
    // Loads the module the first time; throws BelmoraError when it cannot be loaded.
    Printer& printer();

    QLibrary module_;
    std::unique_ptr<Printer> printer_;
};

} // namespace belmora
