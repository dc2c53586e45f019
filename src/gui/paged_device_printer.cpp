/*
 * Drives one QPainter over whatever paged device a subclass begins painting on. The chosen font
 * outlives jobs and is set on the painter again each time a job begins. The device pointer is set
 * only between beginPainting and endPainting, so newPage throws outside a job.
 */
#include "gui/paged_device_printer.h"

#include <QFontMetrics>

#include "platform/errors.h"

namespace belmora {

void PagedDevicePrinter::beginPainting(QPagedPaintDevice& device, const std::string& failure) {
    if (!painter_.begin(&device)) throw BelmoraError(failure);
    device_ = &device;
    painter_.setFont(font_);
}

bool PagedDevicePrinter::endPainting() {
    device_ = nullptr;
    // A painter that never began counts as finished; otherwise the painter's end decides.
    return !painter_.isActive() || painter_.end();
}

void PagedDevicePrinter::newPage() {
    if (!device_ || !device_->newPage()) throw BelmoraError("Skrivaren kunde inte börja på en ny sida.");
}

void PagedDevicePrinter::setFont(const std::string& family, int pointSize) {
    font_ = QFont(QString::fromStdString(family), pointSize);
    if (painter_.isActive()) painter_.setFont(font_);
}

void PagedDevicePrinter::textOut(int x, int y, const std::string& text) {
    // Adding the ascent turns the given top-left corner into the baseline point that drawText
    // expects.
    painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()), QString::fromStdString(text));
}

int PagedDevicePrinter::textWidth(const std::string& text) {
    return painter_.fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

} // namespace belmora
