/*
 * Gives tests views and controllers that append short entries to a log owned by the test, so that
 * calls on several objects can be compared as one ordered list. The log is held by reference and
 * has to outlive whatever writes to it. Views note an event before handing it to their base class,
 * so entries run from the touched view outwards. The controller does not pass began and ended on,
 * so those events stop there.
 */
#pragma once
// Small views and controllers that write what happens to them into a shared log.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace uitest {

using Log = std::vector<std::string>;

inline const char* phaseName(platform::ui::TouchPhase p) {
    using platform::ui::TouchPhase;
    // Without a default label, a compiler can warn when a new phase is not handled; the return
    // below covers values outside the list.
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "?";
}

// Logs "name:phase:count" for every touch event, then passes it on as the base view does.
class LoggingView : public platform::ui::View {
public:
    LoggingView(Log& log, std::string name, const platform::ui::Rect& frame) : View(frame), log_(log), name_(std::move(name)) {}
    void touchesBegan(const platform::ui::TouchSet& t, const platform::ui::Event& e) override {
        note("began", t);
        View::touchesBegan(t, e);
    }
    void touchesMoved(const platform::ui::TouchSet& t, const platform::ui::Event& e) override {
        note("moved", t);
        View::touchesMoved(t, e);
    }
    void touchesEnded(const platform::ui::TouchSet& t, const platform::ui::Event& e) override {
        note("ended", t);
        View::touchesEnded(t, e);
    }
    void touchesCancelled(const platform::ui::TouchSet& t, const platform::ui::Event& e) override {
        note("cancelled", t);
        View::touchesCancelled(t, e);
    }
    // The touches of the latest event. It is not cleared when they end, so a test can still
    // inspect a finished touch.
    platform::ui::TouchSet last;

private:
    void note(const char* what, const platform::ui::TouchSet& t) {
        last = t;
        // Two fingers landing together on "leaf" give "leaf:began:2".
        log_.push_back(name_ + ":" + what + ":" + std::to_string(t.size()));
    }
    Log& log_;
    std::string name_;
};

// Logs its lifecycle and touches as "name:event".
class LoggingController : public platform::ui::ViewController {
public:
    LoggingController(Log& log, std::string name, platform::ui::Color color = platform::ui::Color::white())
        : log_(log), name_(std::move(name)), color_(color) {}
    void viewDidLoad() override {
        // The colour lets a test tell from a rendered pixel which screen is showing.
        view()->setBackgroundColor(color_);
        log_.push_back(name_ + ":load");
    }
    void viewWillAppear(bool) override { log_.push_back(name_ + ":willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ":didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ":willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ":didDisappear"); }
    bool shouldAutorotateToInterfaceOrientation(platform::ui::InterfaceOrientation o) override {
        // Zero leaves the answer to the base class; another value accepts that one orientation and
        // refuses the rest, even those the base would allow.
        return o == acceptOnly || (acceptOnly == 0 && ViewController::shouldAutorotateToInterfaceOrientation(o));
    }
    void willRotateToInterfaceOrientation(platform::ui::InterfaceOrientation o, double) override {
        log_.push_back(name_ + ":willRotate:" + std::to_string(o));
    }
    // Receives the orientation being left, whereas willRotate receives the one being entered.
    void didRotateFromInterfaceOrientation(platform::ui::InterfaceOrientation o) override {
        log_.push_back(name_ + ":didRotate:" + std::to_string(o));
    }
    void touchesBegan(const platform::ui::TouchSet&, const platform::ui::Event&) override {
        log_.push_back(name_ + ":began");
    }
    void touchesEnded(const platform::ui::TouchSet&, const platform::ui::Event&) override {
        log_.push_back(name_ + ":ended");
    }
    int acceptOnly = 0;

private:
    Log& log_;
    std::string name_;
    platform::ui::Color color_;
};

}  // namespace uitest
