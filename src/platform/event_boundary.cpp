#include "platform/event_boundary.h"

#include "platform/errors.h"

namespace belmora {

void runEvent(MessageBoxes& messages, const std::function<void()>& event) {
    try {
        event();
    } catch (const BelmoraError& e) {
        messages.show(MessageKind::Error, MessageButtons::Ok, e.what());
    }
}

} // namespace belmora
