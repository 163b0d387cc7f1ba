/*
 * Converts a touch's stored window coordinates into those of a view, with a null source view
 * standing for the window.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace platform::ui {

Point Touch::locationInView(const View* view) const {
    return view ? view->convertPointFromView(location_, nullptr) : location_;
}

Point Touch::previousLocationInView(const View* view) const {
    return view ? view->convertPointFromView(previous_, nullptr) : previous_;
}

}  // namespace platform::ui
