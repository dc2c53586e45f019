#include "gui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace belmora {

bool installSwedishQtTexts(QCoreApplication& app) {
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool found = false;
    // qtbase_sv where Qt ships it, qt_sv (the whole of Qt's texts) where the system does.
    for (const char* catalogue : {"qtbase_sv", "qt_sv"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(catalogue), dir) && app.installTranslator(translator))
            found = true;
        else
            delete translator;
    }
    return found;
}

} // namespace belmora
