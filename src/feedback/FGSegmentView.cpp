/*
 * Builds a row of buttons that act as one selector with a single selected segment. setItems()
 * replaces the buttons and lays them out from left to right, using the bounds at that moment. Each
 * button's tag is its index, which links a press or a selection from code to segmentIndex_. Only a
 * press by the user is reported to the delegate.
 */
#include "feedback/FGSegmentView.h"

#include <cmath>

#include "core/cards/ImageHelpers.h"
#include "feedback/FGSegmentViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;

namespace {

// Picture names for one position in the row; leftCap is the left part that keeps its width when
// the picture is stretched.
struct Background {
    const char* normal;
    const char* selected;
    int leftCap;
};
constexpr Background kFirst{"cell_segment_left", "cell_segment_left_hi", 10};
constexpr Background kLast{"cell_segment_right", "cell_segment_right_hi", 5};
constexpr Background kMiddle{"cell_segment_center", "cell_segment_center_hi", 7};

std::shared_ptr<Image> segmentPicture(const char* name, int leftCap) {
    auto image = ImageHelpers::imageWithResourceName(name);
    // A picture that is not found gives nullptr instead of a call on a null image.
    return image ? image->stretchable(leftCap, 0) : nullptr;
}

}  // namespace

FGSegmentView::FGSegmentView(const Rect& frame) : View(frame) { setBackgroundColor(Color::clear()); }

void FGSegmentView::setItems(const std::vector<std::string>& titles) {
    // The old buttons are also subviews, so clearing the vector alone would leave them on screen.
    for (const auto& old : buttons_) old->removeFromSuperview();
    buttons_.clear();
    buttons_.reserve(titles.size());
    const int count = int(titles.size());
    const double top = (bounds().size.height - kButtonHeight) / 2;
    double x = 0;
    for (int i = 0; i < count; ++i) {
        const double w = buttonWidthForIndex(i, count);
        auto button = std::make_shared<Button>(Rect{x, top, w, kButtonHeight});
        x += w;
        button->setAdjustsImageWhenHighlighted(false);
        button->setTitle(titles[size_t(i)]);
        button->addTarget(
            this, [this](Control& sender) { buttonPressed(static_cast<Button&>(sender)); }, ControlEventTouchUpInside);

        // The first position is tested before the last, so a single segment gets the left picture.
        const Background& art = i == 0 ? kFirst : i == count - 1 ? kLast : kMiddle;
        button->setBackgroundImage(segmentPicture(art.normal, art.leftCap), ControlStateNormal);
        button->setBackgroundImage(segmentPicture(art.selected, art.leftCap), ControlStateSelected);

        button->setTitleColor(Color::rgb255(82, 82, 82), ControlStateNormal);
        button->titleLabel().setFont(Font::named("PTSans-Regular", 12));
        button->setTitleColor(Color::white(), ControlStateSelected);
        button->titleLabel().setShadowOffset({0, -1});
        button->setTitleShadowColor(Color::rgb255(78, 81, 86, 75 / 255.0), ControlStateNormal);

        button->setTag(i);
        buttons_.push_back(button);
        addSubview(button);
    }
    // Each new set of titles starts at the first segment, without telling the delegate.
    setSelectedIndex(0);
}

// An index outside the row has width 0. Rows of four, five and six use fixed widths that ignore
// the bounds; four segments take 4 * 74 = 296 points.
double FGSegmentView::buttonWidthForIndex(int index, int total) const {
    if (index < 0 || index >= total) return 0;
    const double width = bounds().size.width;
    switch (total) {
        case 1: return width;
        case 2: return std::round(width / 2);
        case 3: {
            // The middle segment takes a spare point: a width of 301 gives w = 100 and rest = 1,
            // so the segments are 100, 101 and 100.
            const double w = std::round(width / 3), rest = width - 3 * w;
            if (rest < 0.5) return w;
            if (rest < 1.5) return index == 1 ? w + 1 : w;
            return index == 1 ? w : w + 1;
        }
        case 4: return 74;
        case 5: return index == 2 ? 58 : 59;
        case 6: return index % 2 == 0 ? 50 : 51;
        default: return std::round(width / total);  // not drawn for; an even share
    }
}

void FGSegmentView::setSelectedIndex(int index) {
    segmentIndex_ = index;
    // An index that matches no tag leaves all buttons unselected.
    for (const auto& button : buttons_) button->setSelected(button->tag() == index);
}

bool FGSegmentView::setOutlet(const std::string& name, const Reference& object) {
    if (name != "delegate") return false;
    setDelegate(object.as<FGSegmentViewDelegate>());
    return true;
}

void FGSegmentView::awakeFromInterfaceFile() { setBackgroundColor(Color::clear()); }

void FGSegmentView::buttonPressed(Button& pressed) {
    // Pressing the selected segment again changes nothing and is not reported.
    if (pressed.isSelected()) return;
    pressed.setSelected(true);
    segmentIndex_ = pressed.tag();
    for (const auto& button : buttons_)
        if (button.get() != &pressed) button->setSelected(false);
    // Told last, so the listener finds the index and the button states already updated.
    if (auto listener = delegate()) listener->segmentViewDidChangeIndex(*this, segmentIndex_);
}
