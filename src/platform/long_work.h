#pragma once
// One piece of work that may take longer than a moment, as a scope: the desktop shows that the
// program works while it lives, on every way out of it. Work within work is part of the outer.
// Its steps may be reported as often as they come: the indicator looks at the clock.
#include <cstddef>
#include <string>

#include "platform/ports.h"

namespace belmora {

class [[nodiscard]] LongWork {
public:
    LongWork(WorkIndicator& indicator, const std::string& what) : indicator_(indicator) { indicator_.begin(what); }
    ~LongWork() { indicator_.end(); }
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // `done` of `total` steps.
    void advance(size_t done, size_t total) {
        indicator_.progress(total > 0 ? static_cast<double>(done) / static_cast<double>(total) : -1.0);
    }
    // A step of work whose end cannot be told.
    void tick() { indicator_.progress(-1.0); }

private:
    WorkIndicator& indicator_;
};

// A printer whose every text drawn is a step of the work: a long listing shows that it is printed.
class PrinterShowingWork : public Printer {
public:
    PrinterShowingWork(Printer& printer, LongWork& work) : printer_(printer), work_(work) {}
    PrinterCaps capabilities() override { return printer_.capabilities(); }
    void beginJob(const std::string& title) override { printer_.beginJob(title); }
    void newPage() override { printer_.newPage(); }
    void endJob() override { printer_.endJob(); }
    void abortJob() override { printer_.abortJob(); }
    void setFont(const std::string& family, int pointSize) override { printer_.setFont(family, pointSize); }
    int fontPointSize() override { return printer_.fontPointSize(); }
    void textOut(int x, int y, const std::string& text) override {
        printer_.textOut(x, y, text);
        work_.tick();
    }
    int textWidth(const std::string& text) override { return printer_.textWidth(text); }

private:
    Printer& printer_;
    LongWork& work_;
};

} // namespace belmora
