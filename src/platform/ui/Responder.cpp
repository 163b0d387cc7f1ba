/*
 * Hands each touch phase one link up the responder chain by virtual call, until an override keeps
 * it or nextResponder() gives nullptr and it is dropped.
 */
#include "platform/ui/Responder.h"

namespace platform::ui {

void Responder::touchesBegan(const TouchSet& touches, const Event& event) {
    if (Responder* next = nextResponder()) next->touchesBegan(touches, event);
}
void Responder::touchesMoved(const TouchSet& touches, const Event& event) {
    if (Responder* next = nextResponder()) next->touchesMoved(touches, event);
}
void Responder::touchesEnded(const TouchSet& touches, const Event& event) {
    if (Responder* next = nextResponder()) next->touchesEnded(touches, event);
}
// Phases travel independently: a class overriding only touchesBegan still passes cancellations up.
void Responder::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (Responder* next = nextResponder()) next->touchesCancelled(touches, event);
}

}  // namespace platform::ui
