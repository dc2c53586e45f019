#pragma once
// The toolkit's standard pictures for buttons and windows, read straight from its own resources
// at the sizes asked for. Asking the style for them looks through the desktop's icon theme
// first and reads every size of each picture with format probing (image plugins and all),
// which was a large part of the editor's start.
#include <QIcon>
#include <QStyle>
#include <initializer_list>

namespace belmora {

// The picture in the given pixel sizes; the style's own where the toolkit has no such file.
QIcon toolkitPicture(const QStyle& style, QStyle::StandardPixmap which, std::initializer_list<int> sizes = {16});

} // namespace belmora
