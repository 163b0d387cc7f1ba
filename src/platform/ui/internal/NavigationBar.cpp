/*
 * Builds the bar's buttons and title anew on each layout pass from the owner's stack of view
 * controllers. The top controller's item supplies the title and the buttons, and the one beneath
 * it supplies the back button's text when the top has no left button. Live bars are kept in a
 * process-wide list, through which itemsChanged marks them for layout; the views made by the last
 * pass are held in items_ until the next one removes them.
 */
#include "platform/ui/internal/NavigationBar.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/internal/ControlArt.h"

namespace platform::ui {

namespace {
std::vector<NavigationBar*>& bars() {
    // Not freed at exit, so that a bar destroyed late can still take itself out.
    static auto* v = new std::vector<NavigationBar*>;
    return *v;
}
constexpr double kMargin = 6;
const Color kBarColor = Color::rgb255(109, 132, 162);
}  // namespace

NavigationBar::NavigationBar(NavigationController* owner) : owner_(owner) {
    setBackgroundColor(kBarColor);
    title_ = std::make_shared<Label>();
    // The 44-point bar gets size 20, the 32-point one size 17.
    title_->setFont(Font::boldSystem(barHeight() > 40 ? 20 : 17));
    title_->setTextColor(Color::white());
    title_->setShadowColor(Color::black().withAlpha(0.5));
    title_->setTextAlignment(TextAlignment::Center);
    addSubview(title_);
    bars().push_back(this);
}

NavigationBar::~NavigationBar() {
    auto& v = bars();
    // Without this, itemsChanged would call into a destroyed bar.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void NavigationBar::itemsChanged() {
    // Nothing here links an item to the bar showing it, so every bar lays itself out again.
    for (NavigationBar* b : bars()) b->setNeedsLayout();
}

double NavigationBar::barHeight() { return Device::current().isTablet() ? 44 : 32; }

std::shared_ptr<View> NavigationBar::makeItemView(const BarButtonItem& item) {
    // A custom view is used as it is and keeps its own size; layoutSubviews only moves it.
    if (item.customView()) return item.customView();
    const double h = art::barButtonHeight();
    const art::Palette& palette = item.style() == BarButtonItemStyle::Done ? art::kDone : art::kBordered;
    auto button = std::make_shared<Button>();
    button->setBackgroundImage(art::roundedButton(palette, h, 5, false));
    button->setBackgroundImage(art::roundedButton(palette, h, 5, true), ControlStateHighlighted);
    button->setTitle(item.title());
    button->titleLabel().setFont(Font::boldSystem(12));
    button->titleLabel().setShadowColor(Color::black().withAlpha(0.5));
    // The button holds its own copy of the action, so it does not need the item once it is made.
    if (auto action = item.action()) button->addTarget(nullptr, [action](Control&) { action(); }, ControlEventTouchUpInside);
    const Size s = button->titleLabel().textSize();
    // A short title still gets a button 1.6 times as wide as it is high: at a height of 30, at
    // least 48 points.
    button->setFrame(Rect(0, 0, std::max(std::ceil(s.width) + 2 * art::kBarButtonPadding, 1.6 * h), h));
    return button;
}

std::shared_ptr<View> NavigationBar::makeBackButton(const std::string& title) {
    auto button = std::make_shared<Button>(ButtonType::BackArrow);
    button->setTitle(title);
    // A plain pointer: the owner must outlive any press of this button.
    NavigationController* nav = owner_;
    button->addTarget(nullptr, [nav](Control&) { nav->popViewController(true); }, ControlEventTouchUpInside);
    return button;
}

void NavigationBar::layoutSubviews() {
    // The old views leave the tree first, since a custom view among them may be added again below.
    for (auto& v : items_) v->removeFromSuperview();
    items_.clear();
    const Rect b = bounds();
    const auto& stack = owner_->viewControllers();
    ViewController* top = stack.empty() ? nullptr : stack.back().get();
    double left = kMargin, right = b.width() - kMargin;
    if (top) {
        NavigationItem& item = top->navigationItem();
        std::shared_ptr<View> leftView, rightView;
        if (auto l = item.leftBarButtonItem()) {
            // An explicit left button takes the place of the back button, even with screens
            // beneath.
            leftView = makeItemView(*l);
        } else if (stack.size() > 1) {
            NavigationItem& under = stack[stack.size() - 2]->navigationItem();
            std::string t = under.backTitle().empty() ? under.title() : under.backTitle();
            leftView = makeBackButton(t.empty() ? "Back" : t);
        }
        if (auto r = item.rightBarButtonItem()) rightView = makeItemView(*r);
        if (leftView) {
            Rect f = leftView->frame();
            leftView->setFrame(Rect(left, (b.height() - f.height()) / 2, f.width(), f.height()));
            left += f.width() + kMargin;
            addSubview(leftView);
            items_.push_back(leftView);
        }
        if (rightView) {
            Rect f = rightView->frame();
            rightView->setFrame(Rect(right - f.width(), (b.height() - f.height()) / 2, f.width(), f.height()));
            right -= f.width() + kMargin;
            addSubview(rightView);
            items_.push_back(rightView);
        }
        title_->setText(item.title());
    } else {
        title_->setText("");
    }
    // Centred in the bar when the buttons leave room, else in the room between them.
    const double inset = std::max(left, b.width() - right);
    // In a 320-point bar with a 50-point left and a 70-point right button, left is 62 and right is
    // 238, so the inset is max(62, 82) = 82 and the title is 156 wide. The lower limit of 0 keeps
    // wide buttons from giving it a negative width.
    title_->setFrame(Rect(inset, 0, std::max(0.0, b.width() - 2 * inset), b.height()));
}

}  // namespace platform::ui
