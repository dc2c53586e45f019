#pragma once
// The printer port drawn with a QPainter on a paged device: the default printer or a PDF file.
// Texts are drawn in device pixels with their top-left corner at the given position.
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>

#include <string>

#include "platform/ports.h"

namespace belmora {

class PagedDevicePrinter : public Printer {
public:
    void newPage() override;
    void setFont(const std::string& family, int pointSize) override;
    int fontPointSize() override { return font_.pointSize(); }
    // Drawing and measuring need a job that has begun.
    void textOut(int x, int y, const std::string& text) override;
    int textWidth(const std::string& text) override;

protected:
    // Throws BelmoraError with `failure` when the device refuses to be painted on.
    void beginPainting(QPagedPaintDevice& device, const std::string& failure);
    // False when the device could not finish the document.
    bool endPainting();

private:
    QPainter painter_;
    QPagedPaintDevice* device_ = nullptr;
    QFont font_{QStringLiteral("Arial"), 12};
};

} // namespace belmora
