// Build-time tool: renders the user manual from its Markdown source to PDF with Qt's own text
// document, with pictures of the real windows drawn offscreen on the sample catalogues, so the
// manual always shows the program as it is built.
// Usage: render_manual MANUAL.md SAMPLE_DIR OUT.pdf [MORE_OUT.pdf ...]
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPdfWriter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <string>
#include <vector>

#include "gui/builder_window.h"
#include "gui/converter_window.h"
#include "gui/grid_view.h"
#include "gui/main_window.h"
#include "gui/qt_ports.h"
#include "gui/tool_window_font.h"
#include "platform/fakes.h"
#include "tools/inmatnhlp.h"
#include "tools/nfaktor.h"
#include "workspace/materialdata.h"

using namespace belmora;

namespace {

void settle(QWidget& window) {
    window.show();
    window.activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 200) QApplication::processEvents();
}

// The pictures show the directory an installed editor uses, not the build's.
void showInstalledProgramDirectory(QWidget& mainWindow) {
    if (auto* path = mainWindow.findChild<QLabel*>(QStringLiteral("Path")))
        path->setText(QStringLiteral("/home/anna/.local/share/belmora/program"));
}

// Drawn at twice the screen's resolution, so the printed picture stays sharp.
QImage picture(QWidget& window) {
    QImage image(window.size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    window.render(&image);
    return image;
}

// The builder holds the model of the manual's worked example.
void describeSampleModel(TInmatnHlp& builder) {
    const int row = builder.dataRow();
    const char* designation[] = {"PK", "-", "4-6", "-", "45", "", "-", "600", "", "80,5", "0,26"};
    for (int col = 0; col < 11; ++col) builder.StringGrid1.setCell(col, row, designation[col]);
    builder.StringGrid2.setCell(3, builder.StringGrid2.fixedRows(), "1,3");
    builder.Uppdatera();
}

// The pictures the manual refers to by name: the main window on a pipe and on a radiator
// catalogue, the radiator list builder and the converter.
void addWindowPictures(QTextDocument& doc, const std::string& sampleDir) {
    FakePlatform fakes('.');
    QtScreenMetrics metrics(GridView::gridFont());
    Platform platform{fakes.messages, fakes.sound,   fakes.shell,    metrics,
                      fakes.locale,   fakes.printer, fakes.pdfFiles, fakes.work};
    // The builder sizes its grid's columns in its own font, as in the editor.
    QtScreenMetrics builderMetrics(toolWindowFont());
    Platform builderPlatform{fakes.messages, fakes.sound,   fakes.shell,    builderMetrics,
                             fakes.locale,   fakes.printer, fakes.pdfFiles, fakes.work};
    auto add = [&doc](const char* name, QWidget& window) {
        settle(window);
        if (window.findChild<QLabel*>(QStringLiteral("Path"))) showInstalledProgramDirectory(window);
        doc.addResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(name)), picture(window));
        window.hide();
    };

    MainWindow pipes(platform, sampleDir, {"Stalror.rrm"});
    add("huvudfonster.png", pipes);

    MainWindow radiators(platform, sampleDir, {"Panel.trm"});
    add("radiatorer.png", radiators);
    TInmatnHlp builderLogic(builderPlatform, radiators.logic());
    describeSampleModel(builderLogic);
    TNfaktor converterLogic(platform);
    ConverterWindow converter(converterLogic);
    BuilderWindow builder(builderLogic, converter);
    add("skapa_radiator.png", builder);
    add("nfaktor.png", converter);
}

// The page: A4 with 2 cm margins, which QTextDocument::print adds to the writer's page itself.
constexpr qreal kPageWidthMm = 210;
constexpr qreal kMarginMm = 20;

// A picture wider than the text column is drawn at the column's width, so that it stays on the
// page. The document measures in pixels of the screen and keeps its own margin inside the page's.
void fitPicturesToTextWidth(QTextDocument& doc) {
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    const qreal textWidth = (kPageWidthMm - 2 * kMarginMm) / 25.4 * dpi - 2 * doc.documentMargin();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
            const QSizeF size = image.deviceIndependentSize();
            if (size.width() <= textWidth) continue;
            format.setWidth(textWidth);
            format.setHeight(size.height() * textWidth / size.width());
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

bool writePdf(QTextDocument& doc, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QPdfWriter pdf(path);
    pdf.setTitle(QStringLiteral("BELMORA 2.09 Manual"));
    pdf.setCreator(QStringLiteral("BELMORA"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    doc.print(&pdf);
    return QFileInfo(path).size() > 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fputs("Användning: render_manual MANUAL.md EXEMPELBIBLIOTEK UT.pdf [UT.pdf ...]\n", stderr);
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "render_manual: %s kan inte läsas\n", argv[1]);
        return 1;
    }
    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setMarkdown(QString::fromUtf8(source.readAll()));
    // After the text: setting it clears the document's resources.
    addWindowPictures(doc, QDir(QString::fromLocal8Bit(argv[2])).absolutePath().toStdString());
    fitPicturesToTextWidth(doc);
    for (int i = 3; i < argc; ++i) {
        if (!writePdf(doc, QString::fromLocal8Bit(argv[i]))) {
            std::fprintf(stderr, "render_manual: %s kunde inte skrivas\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
