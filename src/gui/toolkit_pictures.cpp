#include "gui/toolkit_pictures.h"

#include <QImageReader>
#include <QPixmap>
#include <utility>

namespace belmora {

namespace {

// The file of each picture the editor's windows show, as the style would pick it.
const char* fileOf(QStyle::StandardPixmap which) {
    static constexpr std::pair<QStyle::StandardPixmap, const char*> files[] = {
        {QStyle::SP_DialogSaveButton, "standardbutton-save"},
        {QStyle::SP_TrashIcon, "trash"},
        {QStyle::SP_DialogDiscardButton, "standardbutton-delete"},
        {QStyle::SP_FileDialogNewFolder, "newdirectory"},
        {QStyle::SP_FileDialogContentsView, "filecontents"},
        {QStyle::SP_DialogCloseButton, "standardbutton-close"},
        {QStyle::SP_FileDialogListView, "viewlist"},
        {QStyle::SP_FileDialogDetailedView, "viewdetailed"},
    };
    for (const auto& [picture, file] : files)
        if (picture == which) return file;
    return nullptr;
}

} // namespace

QIcon toolkitPicture(const QStyle& style, QStyle::StandardPixmap which, std::initializer_list<int> sizes) {
    const char* file = fileOf(which);
    if (!file) return style.standardIcon(which);
    QIcon icon;
    for (int size : sizes) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                .arg(QLatin1String(file))
                                .arg(size),
                            "png");
        // The format is known: no image plugin is loaded to be asked what the file is.
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull()) return style.standardIcon(which);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace belmora
