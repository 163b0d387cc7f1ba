/*
 * Picks from an event's touches those whose view is the given one, keeping their order.
 */
#include "platform/ui/Event.h"

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace platform::ui {

TouchSet Event::touchesForView(const View* view) const {
    TouchSet out;
    for (const auto& t : all_)
        if (t->view().get() == view) out.push_back(t);
    return out;
}

}  // namespace platform::ui
