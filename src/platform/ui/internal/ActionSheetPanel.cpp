/*
 * Builds the view tree for an action sheet: a dimming cover, a panel along its bottom edge, and in
 * it the title and one button per entry. The panel's height is added up first, and the placing
 * loop then repeats the same steps with a running y, so the two must change together. Cover and
 * text come from the alert panel's helpers. A tap only reports its index to ActionSheet::answer;
 * nothing here removes the panel.
 */
#include "platform/ui/internal/ActionSheetPanel.h"

#include <algorithm>

#include "platform/foundation/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/AlertPanel.h"
#include "platform/ui/internal/ControlArt.h"

namespace platform::ui {

std::shared_ptr<View> makeActionSheetPanel(const ActionSheet::Visible& sheet, const Rect& bounds) {
    const bool tablet = Device::current().isTablet();
    const double width = tablet ? 420 : bounds.width(), padding = tablet ? 14 : 10, gap = 8;
    const double buttonHeight = tablet ? 44 : 38, radius = 9;

    auto cover = makePanelCover(bounds);
    auto title = makePanelText(Font::system(tablet ? 15 : 14), sheet.title, Color::white(0.92));
    title->setShadowColor(Color::black().withAlpha(0.6));
    const double inner = width - 2 * padding;
    // An empty title counts as zero height, which also drops its gap and makes placePanelText
    // leave the label out.
    const Size titleSize = sheet.title.empty() ? Size{} : title->textSize(inner);

    const size_t count = sheet.buttons.size();
    // Sets the cancel button apart from the others; a lone button needs no such space.
    const double cancelGap = sheet.cancelButtonIndex >= 0 && count > 1 ? 6 : 0;
    // On the phone, three buttons with a cancel button and no title give 10 + 3 * 46 - 8 + 6 + 10
    // = 156.
    double height = padding + titleSize.height + (titleSize.height > 0 ? gap : 0) + double(count) * (buttonHeight + gap) -
                    (count > 0 ? gap : 0) + cancelGap + padding;
    height = std::min(height, bounds.height());

    auto panel = std::make_shared<View>(Rect((bounds.width() - width) / 2, bounds.height() - height, width, height));
    panel->setBackgroundColor(Color::rgb255(34, 41, 54, 0.94));
    panel->setClipsToBounds(true);
    // The bottom margin is the fixed one, so the panel stays at the foot when the cover changes
    // size.
    panel->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin |
                               AutoresizingFlexibleTopMargin);
    auto shine = std::make_shared<View>(Rect(0, 0, width, 1));
    shine->setBackgroundColor(Color::white(1, 0.3));
    shine->setAutoresizingMask(AutoresizingFlexibleWidth);
    panel->addSubview(shine);
    cover->addSubview(panel);

    double y = placePanelText(*panel, title, Rect(padding, padding, inner, titleSize.height), gap);
    for (size_t i = 0; i < count; ++i) {
        const bool cancel = int(i) == sheet.cancelButtonIndex;
        if (cancel) y += cancelGap;
        const art::Palette& palette = cancel ? art::kSheetCancel : art::kSheetButton;
        auto button = std::make_shared<Button>(Rect(padding, y, inner, buttonHeight));
        button->setBackgroundImage(art::roundedButton(palette, buttonHeight, radius, false));
        button->setBackgroundImage(art::roundedButton(palette, buttonHeight, radius, true), ControlStateHighlighted);
        button->setTitle(sheet.buttons[i]);
        button->setTitleColor(palette.title);
        button->titleLabel().setFont(Font::boldSystem(tablet ? 19 : 17));
        // Copied into the handler by value, since the loop variable and the sheet may be gone by
        // the time of a tap.
        const int index = int(i);
        button->addTarget(nullptr, [index](Control&) { ActionSheet::answer(index); }, ControlEventTouchUpInside);
        panel->addSubview(button);
        y += buttonHeight + gap;
    }
    return cover;
}

}  // namespace platform::ui
