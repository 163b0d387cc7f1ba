#pragma once
// A view that tracks one touch and sends actions for its events (touch down, touch up inside ...).
// It is highlighted while the finger is on it. A disabled control passes touches on.

#include <functional>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

enum ControlEvent : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDownRepeat = 1u << 1,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,
    // Text fields: the field became the first responder, its text changed by typing, it resigned.
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventAllEvents = 0xFFFFFFFFu,
};

enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

// Where a button places its picture and title across its width.
enum class ContentHorizontalAlignment { Center, Left, Right };

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    explicit Control(const Rect& frame = {});

    // The target only names the registration for removeTarget; it is not kept alive.
    void addTarget(const void* target, Action action, unsigned events);
    // nullptr removes every registration for the events.
    void removeTarget(const void* target, unsigned events = ControlEventAllEvents);
    void sendActions(unsigned events);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    unsigned state() const;
    bool isTracking() const { return tracking_ != nullptr; }
    ContentHorizontalAlignment contentHorizontalAlignment() const { return alignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    virtual void stateDidChange() {}

private:
    struct Registration {
        const void* target;
        Action action;
        unsigned events;
    };
    bool touchInside(const Touch& touch) const;
    std::vector<Registration> actions_;
    bool enabled_ = true, highlighted_ = false, selected_ = false;
    ContentHorizontalAlignment alignment_ = ContentHorizontalAlignment::Center;
    std::shared_ptr<Touch> tracking_;
    bool inside_ = false;
};

}  // namespace platform::ui
