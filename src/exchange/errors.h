#pragma once
// How a reader or writer of an exchange document says why it cannot go on. The command line
// ends with its usage code for MalformedInput and its refusal code for RefusedInput; a window
// shows the message.
#include <string>

#include "platform/errors.h"

namespace belmora::exchange {

// The document (or the form asked for) is not what the readers take: a syntax error, an
// unknown column, a number in the wrong form.
class MalformedInput : public BelmoraError {
public:
    using BelmoraError::BelmoraError;
};

// The document is well formed but a rule of the system refuses its data: a character
// Windows-1252 lacks, a value that is no finite number, too many rows.
class RefusedInput : public BelmoraError {
public:
    using BelmoraError::BelmoraError;
};

[[noreturn]] inline void malformed(const std::string& message) {
    throw MalformedInput(message);
}

[[noreturn]] inline void refuse(const std::string& message) {
    throw RefusedInput(message);
}

// Why a text with the control character `c` (see isRefusedControl) is refused.
inline std::string controlCharacterReason(char32_t c) {
    static const char* const kDigits = "0123456789ABCDEF";
    return std::string("styrtecknet U+00") + kDigits[c >> 4] + kDigits[c & 15] + " kan inte stå i en materialfil";
}

} // namespace belmora::exchange
