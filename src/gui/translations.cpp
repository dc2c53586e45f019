#include "gui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace belmora {

namespace {

// The names of modifier keys in shortcut texts that Qt's Swedish catalogue leaves in English.
class SwedishKeyNames : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(sourceText, "Shift") == 0) return QStringLiteral("Skift");
        return {};
    }
};

} // namespace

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
    // Installed last, so asked first.
    app.installTranslator(new SwedishKeyNames(&app));
    return found;
}

} // namespace belmora
