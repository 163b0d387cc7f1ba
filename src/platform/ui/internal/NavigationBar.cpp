#include "platform/ui/internal/NavigationBar.h"

#include <algorithm>

#include "platform/foundation/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace platform::ui {

namespace {
std::vector<NavigationBar*>& bars() {
    static auto* v = new std::vector<NavigationBar*>;
    return *v;
}
constexpr double kMargin = 6;
const Color kBarColor = Color::rgb255(109, 132, 162);
const Color kButtonColor = Color::rgb255(72, 94, 126);
}  // namespace

NavigationBar::NavigationBar(NavigationController* owner) : owner_(owner) {
    setBackgroundColor(kBarColor);
    title_ = std::make_shared<Label>();
    title_->setFont(Font::boldSystem(barHeight() > 40 ? 20 : 17));
    title_->setTextColor(Color::white());
    title_->setShadowColor(Color::black().withAlpha(0.5));
    title_->setTextAlignment(TextAlignment::Center);
    addSubview(title_);
    bars().push_back(this);
}

NavigationBar::~NavigationBar() {
    auto& v = bars();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void NavigationBar::itemsChanged() {
    for (NavigationBar* b : bars()) b->setNeedsLayout();
}

double NavigationBar::barHeight() { return Device::current().isTablet() ? 44 : 32; }

std::shared_ptr<View> NavigationBar::makeItemView(const std::string& title, std::function<void()> action, bool back) {
    auto button = std::make_shared<Button>();
    button->setTitle(back ? "\u2039 " + title : title);
    button->titleLabel().setFont(Font::boldSystem(13));
    button->setBackgroundColor(kButtonColor);
    if (action) button->addTarget(nullptr, [action](Control&) { action(); }, ControlEventTouchUpInside);
    Size s = button->titleLabel().textSize();
    double h = barHeight() - 2 * kMargin;
    button->setFrame(Rect(0, 0, std::max(s.width + 20, 50.0), h));
    return button;
}

void NavigationBar::layoutSubviews() {
    for (auto& v : items_) v->removeFromSuperview();
    items_.clear();
    const Rect b = bounds();
    const auto& stack = owner_->viewControllers();
    ViewController* top = stack.empty() ? nullptr : stack.back().get();
    double left = kMargin, right = b.width() - kMargin;
    if (top) {
        NavigationItem& item = top->navigationItem();
        std::shared_ptr<View> leftView, rightView;
        if (auto l = item.leftBarButtonItem())
            leftView = l->customView() ? l->customView() : makeItemView(l->title(), l->action(), false);
        else if (stack.size() > 1) {
            NavigationItem& under = stack[stack.size() - 2]->navigationItem();
            std::string t = under.backTitle().empty() ? under.title() : under.backTitle();
            NavigationController* nav = owner_;
            leftView = makeItemView(t.empty() ? "Back" : t, [nav] { nav->popViewController(true); }, true);
        }
        if (auto r = item.rightBarButtonItem())
            rightView = r->customView() ? r->customView() : makeItemView(r->title(), r->action(), false);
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
    title_->setFrame(Rect(inset, 0, std::max(0.0, b.width() - 2 * inset), b.height()));
}

}  // namespace platform::ui
