#pragma once
// The boundary of every window's user events: a failure stops the handler's remaining steps
// and its message is shown, where the platform would have shown its own.
#include <functional>

#include "platform/ports.h"

namespace belmora {

void runEvent(MessageBoxes& messages, const std::function<void()>& event);

} // namespace belmora
