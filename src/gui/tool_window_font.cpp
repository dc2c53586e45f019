#include "gui/tool_window_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace belmora {

QFont toolWindowFont() {
    const QString original = QStringLiteral("MS Sans Serif");
    QFont font;
    if (QFontDatabase::hasFamily(original)) {
        font.setFamily(original);
        font.setPointSize(8);
    } else {
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Nimbus Sans")});
        font.setStyleHint(QFont::SansSerif);
        // Eleven letters x measure 55 pixels, as in MS Sans Serif 8.
        font.setPixelSize(10);
    }
    return font;
}

} // namespace belmora
