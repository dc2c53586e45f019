#include "platform/event_boundary.h"

#include <exception>
#include <new>
#include <string>

#include "platform/errors.h"

namespace belmora {

void runEvent(MessageBoxes& messages, const std::function<void()>& event) {
    try {
        event();
    } catch (const BelmoraError& e) {
        messages.show(MessageKind::Error, MessageButtons::Ok, e.what());
    } catch (const std::bad_alloc&) {
        messages.show(MessageKind::Error, MessageButtons::Ok, "Minnet räckte inte till, och åtgärden avbröts.");
    } catch (const std::exception& e) {
        // A fault of the program itself: the event stops, the window and what it shows stay.
        messages.show(MessageKind::Error, MessageButtons::Ok, std::string("Ett oväntat fel avbröt åtgärden:\r") + e.what());
    }
}

} // namespace belmora
