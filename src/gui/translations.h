#pragma once
// Qt's own texts (context menus of edit boxes and grid cells, standard dialogs) in Swedish.
class QCoreApplication;

namespace belmora {

// Installs the system's Swedish Qt translations where it has them; returns whether any was
// found (Debian: qt6-translations-l10n).
bool installSwedishQtTexts(QCoreApplication& app);

} // namespace belmora
