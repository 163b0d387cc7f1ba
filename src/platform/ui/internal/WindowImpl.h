#pragma once
// Inside the UI layer only: a window's state, its modal screens and its Qt widget.

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Window.h"
#include "platform/ui/internal/TouchDispatch.h"

class QPainter;

namespace platform::ui {

class TextInput;
class ViewController;

struct Window::Impl {
    explicit Impl(Window* owner) : owner(owner), touches(owner) {}

    Window* owner;
    Size points;
    double scale = 1;
    std::shared_ptr<View> root;
    std::shared_ptr<ViewController> rootController;
    struct Modal {
        ViewController* presenter;
        std::shared_ptr<ViewController> presented;
    };
    std::vector<Modal> modals;
    std::function<void()> pendingFinish;
    uint64_t transitionSeq = 0;
    std::unique_ptr<QWidget> widget;
    TouchDispatch touches;
    InterfaceOrientation orientation = kOrientationLandscapeRight;
    bool visible = false;
    std::shared_ptr<View> alertPanel, sheetPanel;  // over the screens, the alert topmost
    std::weak_ptr<View> firstResponder;
    bool keyboardShown = false;
    std::shared_ptr<int> alive = std::make_shared<int>(0);  // late animation ends check it
    QImage spareFrame;  // render() draws into it
    std::function<void()> firstFramePainted;

    // The screen on top: the last modal screen, else the root screen.
    ViewController* topScreen() const;
    void present(ViewController* presenter, std::shared_ptr<ViewController> presented, bool animated);
    void dismiss(ViewController* presenter, bool animated);
    void finishPendingTransition();
    // Puts a screen's view into the window under the alert and action sheet panels, full size.
    void installScreenView(ViewController& controller, View* below = nullptr);
    // Shows the visible action sheet and alert, if any.
    void refreshAlert();

    // Widget pixels <-> window points: the content is scaled to fit and centred.
    double fitFactor() const;
    QPointF fitOffset() const;
    Point toPoints(const QPointF& widgetPosition) const;
    QRectF toWidget(const Rect& rect) const;
    // The first responder's editing, when it takes text.
    TextInput* textInput() const;
    void paint(QPainter& painter);
};

}  // namespace platform::ui
