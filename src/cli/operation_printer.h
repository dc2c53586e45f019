#pragma once
// A printer that prints its drawing operations, one a line: "page N" when a page begins and
// text X Y "TEXT" (device pixels; '"' and '\' escaped by a backslash, control characters as
// \r, \n, \t or \xHH so that every operation stays on its line).
#include <cstdio>
#include <functional>
#include <string>

#include "platform/ports.h"

namespace belmora::cli {

// Width in device pixels of a text in a font of that family and size.
using TextMeasure = std::function<int(const std::string& family, int pointSize, const std::string& text)>;

class OperationPrinter : public Printer {
public:
    OperationPrinter(const PrinterCaps& caps, TextMeasure measure, std::FILE* out);

    PrinterCaps capabilities() override { return caps_; }
    void beginJob(const std::string& title) override;
    void newPage() override;
    void endJob() override {}
    void abortJob() override {}
    void setFont(const std::string& family, int pointSize) override;
    int fontPointSize() override { return pointSize_; }
    void textOut(int x, int y, const std::string& text) override;
    int textWidth(const std::string& text) override;

private:
    PrinterCaps caps_;
    TextMeasure measure_;
    std::FILE* out_;
    int page_ = 0;
    std::string family_ = "Arial";
    int pointSize_ = 12;
};

// The text of an operation line, quoted and escaped.
std::string quotedOperationText(const std::string& text);

} // namespace belmora::cli
