/*
 * Implements an editable text of many lines as a scroll view with one content view that paints it.
 * The editor inside the nested input object holds the text, and its wrapped height decides the
 * content size. Every change runs in the same order: relayout() wraps the text and sizes the
 * content, then settle() corrects the offset against that size. Changes by code or of the size go
 * through refresh(), which also updates the caret and the input method, while edits by the user
 * come in through didEdit().
 */
#include "platform/ui/TextView.h"

#include <algorithm>

#include "platform/ui/Touch.h"
#include "platform/ui/internal/QtInterop.h"
#include "platform/ui/internal/TextInput.h"
#include "platform/ui/internal/ViewInternal.h"
#include "platform/ui/internal/WindowInternal.h"

namespace platform::ui {

namespace {
// Between the content's edges and the text.
constexpr double kPadX = 5, kPadTop = 8, kPadBottom = 8;
}  // namespace

// Draws the text; the caret is its subview.
class TextView::Content final : public View {
public:
    explicit Content(const TextView& owner) : owner_(owner) {
        // Touches pass through to the text view, which handles them itself.
        setUserInteractionEnabled(false);
        setOpaque(false);
        setRedrawsOnResize(true);
    }
    void draw(Canvas& canvas) override;

private:
    const TextView& owner_;
};

struct TextView::Editing final : TextInput {
    Editing(TextView& view, View& content) : TextInput(view, content, true), view(view) {}

    TextView& view;

    // Fixed, in the content's coordinates: scrolling moves the whole content. Content::draw() must
    // use the same point, or caret and text would drift apart.
    Point textOrigin() const override { return {kPadX, kPadTop}; }
    void didBeginEditing() override { view.settle(); }
    // The delegate is told last, when layout and offset already fit the new text.
    void didEdit(bool textChanged) override {
        view.relayout();
        view.settle();
        if (textChanged)
            if (auto d = view.delegate()) d->textViewDidChange(view);
    }
};

void TextView::Content::draw(Canvas& canvas) {
    QPainter* p = canvas.impl().p();
    if (!p) return;
    p->setPen(qt::color(owner_.textColor_));
    owner_.editing_->editor.draw(*p, {kPadX, kPadTop});
}

TextView::TextView(const Rect& frame) : ScrollView(frame), content_(std::make_shared<Content>(*this)) {
    addSubview(content_);
    // Needs the content view, so it is created after it; relayout() below needs both.
    editing_ = std::make_unique<Editing>(*this, *content_);
    impl().textInput = editing_.get();
    setBackgroundColor(Color::white());
    relayout();
}

// The input object dies with the members, before the base class that holds this pointer.
TextView::~TextView() { impl().textInput = nullptr; }

std::shared_ptr<TextViewDelegate> TextView::delegate() const { return delegate_.lock(); }

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate) {
    // The base class gets its copy first; after the move below the argument would be empty.
    ScrollView::setDelegate(delegate);
    delegate_ = std::move(delegate);
}

std::string TextView::text() const { return editing_->editor.text(); }

void TextView::setText(const std::string& text) {
    editing_->editor.setText(text);
    refresh();
}

const Font& TextView::font() const { return editing_->editor.font(); }

void TextView::setFont(const Font& font) {
    editing_->editor.setFont(font);
    refresh();
}

void TextView::setTextColor(const Color& color) {
    textColor_ = color;
    // A color does not affect the layout, so a repaint is enough.
    content_->setNeedsDisplay();
}

void TextView::setEditable(bool editable) {
    editable_ = editable;
    if (!editable) resignFirstResponder();
}

void TextView::setContentInset(const EdgeInsets& inset) {
    const EdgeInsets old = contentInset();
    ScrollView::setContentInset(inset);
    // The room added above and to the left shows at once, as padding would.
    const Point off = contentOffset();
    // With the top inset going from 0 to 20, an offset of 0 becomes -20 and one of 50 becomes 30.
    // The old inset has to be read before the base class replaces it.
    setContentOffset({off.x - (inset.left - old.left), off.y - (inset.top - old.top)});
    refresh();
}

bool TextView::isEditing() const { return editing_->isEditing(); }

bool TextView::becomeFirstResponder() {
    // A view already editing does not ask the delegate again, so a further tap simply moves the
    // caret.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !window()) return false;
    // Without a delegate, editing is allowed.
    if (auto d = delegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    return ScrollView::becomeFirstResponder();
}

// An editable text view keeps its touches: a tap places the caret; a read-only one passes them on.
void TextView::touchesBegan(const TouchSet& touches, const Event& event) {
    if (!editable_) ScrollView::touchesBegan(touches, event);
}
void TextView::touchesMoved(const TouchSet& touches, const Event& event) {
    if (!editable_) ScrollView::touchesMoved(touches, event);
}
void TextView::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (!editable_) ScrollView::touchesCancelled(touches, event);
}
void TextView::touchesEnded(const TouchSet& touches, const Event& event) {
    if (!editable_) {
        ScrollView::touchesEnded(touches, event);
        return;
    }
    // Measured in the content view, where the text lies, so the scroll offset is already accounted
    // for.
    const Point at = touches.front()->locationInView(content_.get());
    if (becomeFirstResponder()) editing_->placeCaret(at);
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The wrap width depends on the bounds, so a new size needs a new layout.
    refresh();
}

void TextView::refresh() {
    relayout();
    settle();
    editing_->placeCaretView();
    if (isFirstResponder()) textInputChanged(window());
}

bool TextView::setOutlet(const std::string& name, const Reference& object) {
    if (name != "delegate") return false;
    setDelegate(object.as<TextViewDelegate>());
    return true;
}

void TextView::relayout() {
    const Rect b = bounds();
    const EdgeInsets inset = contentInset();
    const double width = std::max(0.0, b.width() - inset.left - inset.right);
    TextEditor& editor = editing_->editor;
    // With bounds 200 wide and insets of 10 on both sides, the content is 180 wide and the text
    // wraps at 170. The minimum of 1 keeps the wrap width positive in a very narrow view.
    editor.setWrapWidth(std::max(1.0, width - 2 * kPadX));
    const Size size{width, editor.size().height + kPadTop + kPadBottom};
    // Skipped when the size is the same, as this also runs on every layout pass.
    if (!(contentSize() == size)) setContentSize(size);
    content_->setFrame(Rect(0, 0, size.width, size.height));
    // Asked for even when the frame stays the same, since the text may have changed within it.
    content_->setNeedsDisplay();
}

void TextView::settle() {
    if (!isEditing()) {
        // An empty rectangle at the present offset asks for no new place; it only brings the
        // offset back into range.
        scrollRectToVisible(Rect(contentOffset(), Size{}), false);
        return;
    }
    const Rect caret = editing_->editor.caretRect();
    // The height includes both paddings, so a caret on the first line shows the content's top edge
    // and one on the last line its bottom edge. A caret at 0, 20 high, asks for 0 to 36 and is
    // drawn from 8 to 28.
    scrollRectToVisible(Rect(caret.x() + kPadX, caret.y(), caret.width(), caret.height() + kPadTop + kPadBottom),
                        false);
}

}  // namespace platform::ui
