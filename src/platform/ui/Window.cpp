/*
 * Shows one device screen inside a resizable desktop widget. Mouse and wheel positions are turned
 * from widget pixels into points and handed to the touch tracker, keys go to the first responder's
 * text input, and painting runs the other way with the same fit factor and offset. Screen changes
 * swap controllers' views under a single root view, beginning the appearance change before the
 * swap is complete and ending it afterwards. An animated modal change parks its second half in
 * pendingFinish, which runs when the animation ends or as soon as another screen change starts.
 * Alert and action sheet panels are kept above the screens.
 */
#include "platform/ui/Window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cmath>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/internal/ActionSheetPanel.h"
#include "platform/ui/internal/AlertPanel.h"
#include "platform/ui/internal/ApplicationInternal.h"
#include "platform/ui/internal/Compositor.h"
#include "platform/ui/internal/NativeViews.h"
#include "platform/ui/internal/QtInterop.h"
#include "platform/ui/internal/TextInput.h"
#include "platform/ui/internal/ViewControllerInternal.h"
#include "platform/ui/internal/ViewInternal.h"
#include "platform/ui/internal/WindowImpl.h"
#include "platform/ui/internal/WindowInternal.h"

namespace platform::ui {

namespace {
constexpr double kModalDuration = 0.3;

// The vector is allocated once and never freed, so it still exists if a window is destroyed while
// the program's static objects are going away. It holds plain pointers: the constructor adds one
// and the destructor takes it out.
std::vector<Window*>& windows() {
    static auto* v = new std::vector<Window*>;
    return *v;
}
Window* gKeyWindow = nullptr;

// The desktop window: paints the view tree scaled to fit, turns the mouse into one touch, gives
// the wheel to the scroll view under it and the keys and the input method's text to the first
// responder.
class WindowWidget : public QWidget {
public:
    explicit WindowWidget(Window::Impl* window) : window_(window) {
        // Tells Qt not to erase the background first, because paintEvent covers all the pixels
        // itself, starting with a black fill.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(false);
        setFocusPolicy(Qt::StrongFocus);
    }

    // With no text input active, Qt is told that input methods are off. The caret rectangle is
    // answered here because Qt wants it in widget coordinates, while the text input knows it in
    // points.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
        TextInput* input = window_->textInput();
        if (!input) return query == Qt::ImEnabled ? QVariant(false) : QWidget::inputMethodQuery(query);
        if (query == Qt::ImCursorRectangle) return window_->toWidget(input->caretRectInWindow());
        return input->inputMethodQuery(query);
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::UpdateRequest) return QWidget::event(e);
        // Widgets of native views follow their views before the frame is drawn.
        placeNativeViews();
        const bool handled = QWidget::event(e);
        // If the native placements differ after drawing, one more frame is requested, and its
        // UpdateRequest places the widgets again.
        if (nativePlacementsChanged()) update();
        return handled;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Fills the bars beside or above the fitted content too, which the clip in Impl::paint
        // leaves untouched.
        p.fillRect(rect(), Qt::black);
        window_->paint(p);
        // After the paint event: the callback may quit or take a picture of the window.
        if (auto done = std::move(window_->firstFramePainted)) {
            // A moved-from std::function has an unspecified value, so it is emptied explicitly;
            // otherwise the next paint could post it again.
            window_->firstFramePainted = nullptr;
            MainThread::post(std::move(done));
        }
    }
    void mousePressEvent(QMouseEvent* e) override { press(e, 1); }
    // Qt sends this event in place of the second press, so it has to start a touch as well, or the
    // release that follows would end a touch that never began.
    void mouseDoubleClickEvent(QMouseEvent* e) override { press(e, 2); }
    void mouseMoveEvent(QMouseEvent* e) override {
        // During a move, buttons() tells what is held down; button() is only meaningful for the
        // press and release that changed it.
        if (!(e->buttons() & Qt::LeftButton)) return;
        window_->touches.moved({{0, window_->toPoints(e->position()), 1}});
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        window_->touches.ended({{0, window_->toPoints(e->position()), 1}});
    }
    void wheelEvent(QWheelEvent* e) override {
        // 120 is one notch; turned toward the user (negative) moves toward the content's end.
        const QPoint delta = e->angleDelta();
        // Two notches toward the user arrive as -240 and become +2.0, so positive values move
        // toward the content's end.
        window_->touches.wheel(window_->toPoints(e->position()), -delta.x() / 120.0, -delta.y() / 120.0);
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (TextInput* input = window_->textInput(); input && input->keyPress(*e)) return;
        QWidget::keyPressEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent* e) override {
        if (TextInput* input = window_->textInput()) input->inputMethod(*e);
        else QWidget::inputMethodEvent(e);
    }
    // Tab is a key like any other here, not a move to another widget.
    bool focusNextPrevChild(bool) override { return false; }
    void changeEvent(QEvent* e) override {
        // This event also comes for maximizing and full screen, so the old and new states are
        // compared and only going into or out of the minimized state counts. Open touches are
        // cancelled before the application is told that it enters the background.
        if (e->type() == QEvent::WindowStateChange) {
            auto* sc = static_cast<QWindowStateChangeEvent*>(e);
            const bool was = sc->oldState() & Qt::WindowMinimized;
            const bool is = windowState() & Qt::WindowMinimized;
            if (is && !was) {
                window_->touches.cancelAll();
                lifecycle::enterBackground();
            } else if (was && !is) {
                lifecycle::enterForeground();
            }
        }
        QWidget::changeEvent(e);
    }

private:
    void press(QMouseEvent* e, int tapCount) {
        if (e->button() != Qt::LeftButton) return;
        window_->touches.began({{0, window_->toPoints(e->position()), tapCount}});
    }
    Window::Impl* window_;
};

}  // namespace

// A null window or one not shown yet is ignored. update() only schedules a paint, so several
// requests before the next frame cost one paint.
void requestRepaint(Window* window) {
    if (window && window->impl().widget && window->impl().visible) window->impl().widget->update();
}

void requestRepaintOfAllWindows() {
    for (Window* w : windows()) requestRepaint(w);
}

void cancelTouchesInView(Window* window, View* view) {
    if (window) window->impl().touches.cancelInView(view);
}

// Panels are built only in the key window; without one nothing happens here, and makeKeyAndVisible
// catches up by refreshing them itself.
void alertQueueChanged() {
    if (gKeyWindow) gKeyWindow->impl().refreshAlert();
}

Window::Window() : impl_(std::make_unique<Impl>(this)) {
    const Device& d = Device::current();
    impl_->points = {d.screenWidth(), d.screenHeight()};
    impl_->scale = d.scale();
    impl_->root = std::make_shared<View>(Rect(0, 0, impl_->points.width, impl_->points.height));
    // A plain back pointer from the view tree to its window; the destructor has to clear it, since
    // others may share the root view and keep it longer.
    impl_->root->impl().hostWindow = this;
    impl_->root->setBackgroundColor(Color::black());

    impl_->widget = std::make_unique<WindowWidget>(impl_.get());
    impl_->widget->setWindowTitle(qt::string(Bundle::displayName()));
    // For example, 1024 x 768 points at scale 2 ask for 2048 x 1536 pixels. If 1920 x 1040 is
    // available, the room is 1824 x 988 and the window shrinks to 1317 x 988, keeping its shape.
    QSize size(int(std::lround(impl_->points.width * impl_->scale)), int(std::lround(impl_->points.height * impl_->scale)));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QSize room = screen->availableGeometry().size() * 0.95;
        if (size.width() > room.width() || size.height() > room.height()) size.scale(room, Qt::KeepAspectRatio);
    }
    impl_->widget->resize(size);
    windows().push_back(this);
}

// The window leaves the list and the key pointer first, so the free functions above can no longer
// reach it during teardown. The host link is null before windowChangedBelow walks on from the
// root. The widget goes while Impl is still whole, because it holds a plain pointer to it.
Window::~Window() {
    auto& list = windows();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (gKeyWindow == this) gKeyWindow = nullptr;
    impl_->touches.clear();
    impl_->root->impl().hostWindow = nullptr;
    windowChangedBelow(*impl_->root);
    impl_->widget.reset();
}

Window* Window::keyWindow() { return gKeyWindow; }

// Any modal transition under way is completed first, even when the controller turns out to be the
// same. The old screen then gets its whole disappearance before the new one begins to appear. Null
// leaves the window without a root screen, and a hidden window sends no appearance calls until
// makeKeyAndVisible.
void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    impl_->finishPendingTransition();
    auto old = impl_->rootController;
    if (old == controller) return;
    if (old) {
        if (impl_->visible) old->beginAppearance(false, false);
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        if (impl_->visible) old->endAppearance(false);
    }
    impl_->rootController = std::move(controller);
    if (!impl_->rootController) return;
    if (impl_->visible) impl_->rootController->beginAppearance(true, false);
    // Index 0 is the bottom of the stack, so going in before the front subview puts the root
    // screen under whatever is already there.
    impl_->installScreenView(*impl_->rootController, impl_->root->subviews().empty() ? nullptr
                                                                                     : impl_->root->subviews().front().get());
    if (impl_->visible) impl_->rootController->endAppearance(false);
}

ViewController* Window::rootViewController() const { return impl_->rootController.get(); }

void Window::makeKeyAndVisible() {
    gKeyWindow = this;
    if (!impl_->visible) {
        // Set before the controller is told, so that repaint requests made in its callbacks are no
        // longer dropped. A second call skips this block, changing just the key window and the
        // panels.
        impl_->visible = true;
        if (impl_->rootController) impl_->rootController->beginAppearance(true, false);
        impl_->widget->show();
        // Qt's offscreen platform has no desktop on which to raise or activate a window.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            impl_->widget->raise();
            impl_->widget->activateWindow();
        }
        if (impl_->rootController) impl_->rootController->endAppearance(false);
    }
    impl_->refreshAlert();
}

bool Window::isVisible() const { return impl_->visible; }

Rect Window::bounds() const { return {0, 0, impl_->points.width, impl_->points.height}; }
double Window::width() const { return impl_->points.width; }
double Window::height() const { return impl_->points.height; }
double Window::scale() const { return impl_->scale; }

InterfaceOrientation Window::interfaceOrientation() const { return impl_->orientation; }

bool Window::rotateTo(InterfaceOrientation orientation) {
    if (!isLandscape(orientation)) return false;
    if (orientation == impl_->orientation) return true;
    ViewController* top = impl_->topScreen();
    std::vector<ViewController*> chain;
    // Collects the top screen and the nested children it shows, outermost first. The innermost
    // alone is asked whether it accepts the turn, but the whole chain hears of it. With no screen
    // at all, the turn is accepted.
    for (ViewController* c = top; c; c = c->visibleChild()) chain.push_back(c);
    if (!chain.empty() && !chain.back()->shouldAutorotateToInterfaceOrientation(orientation)) return false;
    const InterfaceOrientation from = impl_->orientation;
    constexpr double kRotationDuration = 0.4;
    for (ViewController* c : chain) c->willRotateToInterfaceOrientation(orientation, kRotationDuration);
    // Changed between the two rounds of calls: will-rotate still sees the old orientation,
    // did-rotate the new one. Turning to the current orientation returned true earlier, without
    // any calls.
    impl_->orientation = orientation;
    for (ViewController* c : chain) c->didRotateFromInterfaceOrientation(from);
    requestRepaint(this);
    return true;
}

const std::shared_ptr<View>& Window::rootView() const { return impl_->root; }

void Window::setFirstFramePainted(std::function<void()> callback) {
    impl_->firstFramePainted = std::move(callback);
    // Has no effect while the window is hidden; in that case the paint caused by showing it runs
    // the callback.
    requestRepaint(this);
}

void Window::render(Bitmap& bitmap) {
    if (bitmap.isEmpty()) return;
    // Qt draws several times faster in its own pixel order than in the bitmap's RGBA bytes, so the
    // frame is drawn in a spare image, turned into RGBA in place and swapped into the bitmap; the
    // bitmap's old pixels become the next spare.
    placeNativeViews();
    QImage& target = bitmap.impl().image;
    QImage& frame = impl_->spareFrame;
    // The spare is reused only when its size fits and nobody else shares its pixels.
    // Reinterpreting merely relabels the 32-bit pixels without converting them, which is enough
    // because their old content is drawn over.
    if (frame.size() != target.size() || !frame.isDetached()) frame = qt::newImage(target.width(), target.height(), QImage::Format_ARGB32_Premultiplied);
    else frame.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The painter lives in its own block so that it has ended before the image is converted
        // and swapped below.
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing, true);
        const View& root = *impl_->root;
        // An opaque, visible, untransformed root view overpaints the spare's old pixels. In any
        // other case black goes down first, or parts of an earlier picture would show through.
        const bool covers = root.backgroundColor().alpha >= 1 && root.alpha() >= 1 && !root.isHidden() &&
                            root.transform().isIdentity();
        if (!covers) p.fillRect(QRectF(0, 0, frame.width(), frame.height()), Qt::black);
        p.scale(bitmap.scale(), bitmap.scale());
        compositor::paint(p, *impl_->root, impl_->scale);
        // On the desktop these are separate widgets that the compositor does not draw, so they are
        // added here, over the view tree.
        drawNativeViews(p, *this);
    }
    frame.convertTo(QImage::Format_RGBA8888_Premultiplied);
    std::swap(frame, target);
}

// --- Impl ---

ViewController* Window::Impl::topScreen() const {
    // The modal list runs from bottom to top, so its last entry is the visible screen. The result
    // is null when there is neither a modal nor a root controller.
    return modals.empty() ? rootController.get() : modals.back().presented.get();
}

// Loads the controller's view if necessary and fits it to the screen. It goes directly under
// `below` when that is in the root view, else under the lowest panel, else on top. With [screen,
// sheet, alert] and no `below` the index is 1; with `below` set to the screen it is 0.
void Window::Impl::installScreenView(ViewController& controller, View* below) {
    auto v = controller.view();
    v->setFrame(Rect(0, 0, points.width, points.height));
    auto& list = root->subviews();
    size_t index = list.size();
    for (const auto& panel : {sheetPanel, alertPanel}) {
        auto it = panel ? std::find(list.begin(), list.end(), panel) : list.end();
        if (it != list.end()) index = std::min(index, size_t(it - list.begin()));
    }
    if (below) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == below; });
        if (it != list.end()) index = size_t(it - list.begin());
    }
    root->insertSubview(v, index);
}

void Window::Impl::finishPendingTransition() {
    if (!pendingFinish) return;
    // The callback is taken out before it runs, because it calls into controllers that may start
    // another transition; a nested call then finds nothing pending. The new sequence number makes
    // the finished transition's own animation callback do nothing later.
    auto finish = std::move(pendingFinish);
    pendingFinish = nullptr;
    ++transitionSeq;
    finish();
}

// Both controllers get the start of their appearance change here and the end in `finish`. The
// covered screen has to be read before the list grows, since topScreen() answers the new screen
// from then on; coveredKeep holds it alive until the end.
void Window::Impl::present(ViewController* presenter, std::shared_ptr<ViewController> presented, bool animated) {
    finishPendingTransition();
    ViewController* covered = topScreen();
    auto coveredKeep = covered ? covered->shared_from_this() : nullptr;
    presenter->impl().presented = presented;
    presented->impl().presenting = presenter;
    presented->impl().presentedIn = owner;
    modals.push_back({presenter, presented});

    installScreenView(*presented);
    if (visible) {
        if (covered) covered->beginAppearance(false, animated);
        presented->beginAppearance(true, animated);
    }
    // Remembered so that `finish` ends only appearance changes that were begun, even if the window
    // is shown in between.
    const bool onScreen = visible;
    auto finish = [this, coveredKeep, presented, animated, onScreen] {
        // A full-screen modal screen takes the covered one off the window.
        if (coveredKeep && coveredKeep->isViewLoaded()) coveredKeep->view()->removeFromSuperview();
        if (onScreen) {
            if (coveredKeep) coveredKeep->endAppearance(animated);
            presented->endAppearance(animated);
        }
    };
    if (!animated || !visible) {
        finish();
        return;
    }
    auto v = presented->view();
    // Starts one screen height too low and slides up: on a 768 point high screen, y goes from 768
    // to 0.
    v->setFrame(Rect(0, points.height, points.width, points.height));
    pendingFinish = finish;
    // Ties the animation to this transition. Its callback first checks that Impl still exists, and
    // only then compares numbers, so an animation overtaken by a later transition cannot finish
    // that one early.
    const uint64_t seq = ++transitionSeq;
    View::animate(kModalDuration, 0, AnimationCurve::EaseInOut,
                  [&] { v->setFrame(Rect(0, 0, points.width, points.height)); },
                  [this, seq, alive = std::weak_ptr<int>(alive)](bool) {
                      if (!alive.expired() && seq == transitionSeq) finishPendingTransition();
                  });
}

void Window::Impl::dismiss(ViewController* presenter, bool animated) {
    auto it = std::find_if(modals.begin(), modals.end(), [&](const Modal& m) { return m.presenter == presenter; });
    if (it == modals.end()) return;
    finishPendingTransition();
    // Finishing the transition runs controllers' code and may change the list, which makes the
    // first iterator unusable, so the entry is looked up again.
    it = std::find_if(modals.begin(), modals.end(), [&](const Modal& m) { return m.presenter == presenter; });
    if (it == modals.end()) return;
    const size_t index = size_t(it - modals.begin());
    // Takes the presenter's modal and the ones above it. If A presented B and B presented C,
    // dismissing from A removes both: C slides away, A is revealed, and B, which was already
    // covered, gets no appearance calls.
    std::vector<Modal> removed(modals.begin() + long(index), modals.end());
    modals.resize(index);
    auto top = removed.back().presented;
    ViewController* revealed = topScreen();
    auto revealedKeep = revealed ? revealed->shared_from_this() : nullptr;

    // The revealed view goes right under the departing one, so that it shows as that one slides
    // down.
    if (revealed) installScreenView(*revealed, top->isViewLoaded() ? top->view().get() : nullptr);
    if (visible) {
        top->beginAppearance(false, animated);
        if (revealed) revealed->beginAppearance(true, animated);
    }
    const bool onScreen = visible;
    auto finish = [removed, top, revealedKeep, animated, onScreen] {
        for (const auto& m : removed)
            if (m.presented->isViewLoaded()) m.presented->view()->removeFromSuperview();
        if (onScreen) {
            top->endAppearance(animated);
            if (revealedKeep) revealedKeep->endAppearance(animated);
        }
        // The links are cut after the appearance calls, so those callbacks can still ask who
        // presented whom. A presenter's link is cleared only if it still names this screen, as it
        // may have presented another meanwhile. The copied list keeps the removed controllers
        // alive until here.
        for (const auto& m : removed) {
            if (m.presenter->impl().presented == m.presented) m.presenter->impl().presented.reset();
            m.presented->impl().presenting = nullptr;
            m.presented->impl().presentedIn = nullptr;
        }
    };
    if (!animated || !visible || !top->isViewLoaded()) {
        finish();
        return;
    }
    auto v = top->view();
    pendingFinish = finish;
    const uint64_t seq = ++transitionSeq;
    View::animate(kModalDuration, 0, AnimationCurve::EaseInOut,
                  [&] { v->setFrame(Rect(0, points.height, points.width, points.height)); },
                  [this, seq, alive = std::weak_ptr<int>(alive)](bool) {
                      if (!alive.expired() && seq == transitionSeq) finishPendingTransition();
                  });
}

// Drops both panels and builds them anew from the current state. The alert is added last and so
// lies over the action sheet.
void Window::Impl::refreshAlert() {
    for (auto* panel : {&sheetPanel, &alertPanel}) {
        if (*panel) (*panel)->removeFromSuperview();
        panel->reset();
    }
    const Rect all(0, 0, points.width, points.height);
    if (ActionSheet::isVisible()) {
        sheetPanel = makeActionSheetPanel(ActionSheet::visible(), all);
        root->addSubview(sheetPanel);
    }
    if (Alert::isVisible()) {
        alertPanel = makeAlertPanel(Alert::visible(), all);
        root->addSubview(alertPanel);
    }
}

// The smaller ratio makes the whole screen fit. A 1280 x 768 widget showing 1024 x 768 points
// gives min(1.25, 1) = 1, and fitOffset centres it with bars 128 pixels wide at left and right.
double Window::Impl::fitFactor() const {
    if (!widget || points.width <= 0 || points.height <= 0) return 1;
    return std::min(widget->width() / points.width, widget->height() / points.height);
}

QPointF Window::Impl::fitOffset() const {
    const double f = fitFactor();
    return {(widget->width() - points.width * f) / 2, (widget->height() - points.height * f) / 2};
}

// In that example widget position (228, 50) becomes point (100, 50). Positions on the bars are not
// clamped: x = 28 gives -100.
Point Window::Impl::toPoints(const QPointF& pos) const {
    const double f = fitFactor();
    const QPointF o = fitOffset();
    return {(pos.x() - o.x()) / f, (pos.y() - o.y()) / f};
}

QRectF Window::Impl::toWidget(const Rect& r) const {
    const double f = fitFactor();
    const QPointF o = fitOffset();
    return {o.x() + r.x() * f, o.y() + r.y() * f, r.width() * f, r.height() * f};
}

TextInput* Window::Impl::textInput() const {
    // The first responder is held weakly, so a destroyed view gives null here, as does a missing
    // responder.
    auto v = firstResponder.lock();
    return v ? v->impl().textInput : nullptr;
}

void Window::Impl::paint(QPainter& p) {
    const double f = fitFactor();
    const QPointF o = fitOffset();
    // Moved before scaling, so the offset counts in widget pixels. The clip is set afterwards, in
    // points, and keeps views that reach past the screen, such as a sliding modal, off the bars.
    p.translate(o);
    p.scale(f, f);
    p.setClipRect(QRectF(0, 0, points.width, points.height));
    compositor::paint(p, *root, scale);
}

}  // namespace platform::ui
