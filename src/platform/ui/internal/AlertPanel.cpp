/*
 * Builds the view tree for an alert: a dimming cover with a centred panel holding title, message
 * and buttons. Texts are measured before the panel is made, because its height depends on them,
 * and are then placed from top to bottom, each step handing the next y to the following one. The
 * cover and text helpers are shared with the action sheet's panel. A tap passes the button's index
 * to Alert::answer and changes nothing in the panel itself.
 */
#include "platform/ui/internal/AlertPanel.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

namespace {
constexpr double kWidth = 284, kPadding = 16, kGap = 8, kButtonHeight = 44;
const Color kPanelColor = Color::rgb255(27, 45, 92, 0.94);
const Color kButtonColor = Color::rgb255(78, 98, 150);
const Color kCancelColor = Color::rgb255(56, 72, 118);
}  // namespace

std::shared_ptr<View> makePanelCover(const Rect& bounds) {
    auto cover = std::make_shared<View>(bounds);
    cover->setBackgroundColor(Color::black().withAlpha(0.4));
    // Lets the cover grow and shrink with its parent, so that no part of the window is left
    // undimmed.
    cover->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    return cover;
}

std::shared_ptr<Label> makePanelText(const Font& font, const std::string& text, const Color& color) {
    auto label = std::make_shared<Label>();
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(TextAlignment::Center);
    // Zero means as many lines as the text needs, so long texts wrap within the width they are
    // measured for.
    label->setNumberOfLines(0);
    label->setText(text);
    return label;
}

// Returns where the next item starts. A text 22 high at y = 16 with a gap of 8 gives 46; one
// without height is not added and gives 16 back, so it leaves no empty gap.
double placePanelText(View& panel, const std::shared_ptr<Label>& label, const Rect& at, double gap) {
    if (at.height() <= 0) return at.y();
    label->setFrame(at);
    panel.addSubview(label);
    return at.y() + at.height() + gap;
}

std::shared_ptr<View> makeAlertPanel(const Alert::Visible& alert, const Rect& bounds) {
    auto cover = makePanelCover(bounds);
    const double inner = kWidth - 2 * kPadding;
    auto title = makePanelText(Font::boldSystem(18), alert.title, Color::white());
    auto message = makePanelText(Font::system(16), alert.message, Color::white());

    const Size titleSize = alert.title.empty() ? Size{} : title->textSize(inner);
    const Size messageSize = alert.message.empty() ? Size{} : message->textSize(inner);
    const size_t count = alert.buttons.size();
    // Two buttons side by side, otherwise one per row.
    const bool sideBySide = count == 2;
    // Two buttons take one row, three take three, none takes none.
    const size_t rows = sideBySide ? 1 : count;
    // Each part brings its own gap after it, so the last one is taken off again. With a title 22
    // high, a message 40 high and two buttons: 16 + 22 + 8 + 40 + 8 + 52 + 16 - 8 = 154.
    double height = kPadding + titleSize.height + (titleSize.height > 0 ? kGap : 0) + messageSize.height +
                    (messageSize.height > 0 ? kGap : 0) + double(rows) * (kButtonHeight + kGap) + kPadding - kGap;
    // Keeps at least 16 points free above and below the panel.
    height = std::min(height, bounds.height() - 2 * kPadding);

    auto panel = std::make_shared<View>(Rect((bounds.width() - kWidth) / 2, (bounds.height() - height) / 2, kWidth, height));
    panel->setBackgroundColor(kPanelColor);
    panel->setClipsToBounds(true);
    panel->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin |
                               AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin);
    cover->addSubview(panel);

    double y = placePanelText(*panel, title, Rect(kPadding, kPadding, inner, titleSize.height), kGap);
    y = placePanelText(*panel, message, Rect(kPadding, y, inner, messageSize.height), kGap);
    for (size_t i = 0; i < count; ++i) {
        // Side by side, each button is (252 - 8) / 2 = 122 wide; the first starts at 16 and the
        // second at 146, leaving 8 between them and 16 at the right edge.
        Rect frame = sideBySide ? Rect(kPadding + double(i) * (inner + kGap) / 2, y, (inner - kGap) / 2, kButtonHeight)
                                : Rect(kPadding, y + double(i) * (kButtonHeight + kGap), inner, kButtonHeight);
        auto button = std::make_shared<Button>(frame);
        button->setTitle(alert.buttons[i]);
        // The cancel button (index 0 when there is one) is the darker one.
        button->setBackgroundColor(i == 0 && count > 1 ? kCancelColor : kButtonColor);
        const int index = int(i);
        button->addTarget(nullptr, [index](Control&) { Alert::answer(index); }, ControlEventTouchUpInside);
        panel->addSubview(button);
    }
    return cover;
}

}  // namespace platform::ui
