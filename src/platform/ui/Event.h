#pragma once
// What a responder's touch handlers get besides the touches that changed.

#include <memory>
#include <utility>

#include "platform/ui/Responder.h"

namespace platform::ui {

class View;

// The touches of one moment: those that changed go to their views' handlers; all touches that are
// down (or just lifted) are in allTouches().
class Event {
public:
    Event(double timestamp, TouchSet all) : timestamp_(timestamp), all_(std::move(all)) {}
    double timestamp() const { return timestamp_; }
    const TouchSet& allTouches() const { return all_; }
    TouchSet touchesForView(const View* view) const;

private:
    double timestamp_;
    TouchSet all_;
};

}  // namespace platform::ui
