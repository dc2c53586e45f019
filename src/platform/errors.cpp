/*
 * Builds the Swedish messages that the error types show, with lines separated by \r. IoError also
 * keeps its path and ConversionError its text.
 */
#include "platform/errors.h"

namespace belmora {

IoError::IoError(const std::string& path, const std::string& reason)
    : BelmoraError("In/ut-fel för filen\r" + path + "\r" + reason), path_(path) {}

FileChangedError::FileChangedError(const std::string& path)
    : IoError(path, "Filen ändrades av någon annan medan den sparades och har inte ersatts.") {}

ConversionError::ConversionError(const std::string& text, bool integer)
    : BelmoraError("'" + text + "' är inte " + (integer ? "ett giltigt heltal" : "ett giltigt tal")),
      text_(text) {}

// The one-argument form delegates to the two-argument one with the default reason.
FileNameError::FileNameError(const std::string& name)
    : FileNameError(name, "Ange bara ett namn, utan katalog, snedstreck, styrtecken eller tecken som saknas i "
                          "Windows teckenuppsättning.") {}

FileNameError::FileNameError(const std::string& name, const std::string& reason)
    : BelmoraError("'" + name + "' är inget giltigt filnamn.\r" + reason) {}

} // namespace belmora
