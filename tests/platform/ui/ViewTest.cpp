/*
 * Builds small trees of views and checks which view a point hits, how children are ordered and
 * moved, how coordinates convert, how frames follow a superview's size and when layout runs. Each
 * test makes its own views, so no state passes between them. The first four work on loose views
 * with no window. The layout test attaches its view to the window of a TestDriver, because there
 * the order of invalidating and render() is what counts.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

TEST(View, HitTestingSkipsHiddenTransparentAndNonInteractiveViews) {
    auto c = std::make_shared<View>(Rect(0, 0, 400, 300));
    // The shared pointer made here dies on return, so the raw pointer stays valid only because the
    // parent keeps the child. Views added later lie over earlier ones.
    auto add = [&](View* parent, Rect frame) {
        auto v = std::make_shared<View>(frame);
        parent->addSubview(v);
        return v.get();
    };
    View* a = add(c.get(), Rect(10, 10, 100, 100));
    View* b = add(c.get(), Rect(50, 50, 100, 100));  // over a
    View* hidden = add(c.get(), Rect(200, 10, 50, 50));
    hidden->setHidden(true);
    View* faint = add(c.get(), Rect(260, 10, 50, 50));
    // Just below the 0.01 at which `justVisible` is still hit, so the two views pin the limit from
    // both sides.
    faint->setAlpha(0.009);
    View* inert = add(c.get(), Rect(320, 10, 50, 50));
    inert->setUserInteractionEnabled(false);
    View* justVisible = add(c.get(), Rect(200, 150, 50, 50));
    justVisible->setAlpha(0.01);
    View* offParent = add(c.get(), Rect(10, 150, 100, 100));
    offParent->setUserInteractionEnabled(false);
    // Interactive itself, but its parent is not: a point on it must fall through to `c`, not stop
    // at the child.
    add(offParent, Rect(0, 0, 50, 50));
    View* under = add(c.get(), Rect(300, 150, 100, 100));
    View* overUnder = add(under, Rect(0, 0, 50, 50));
    View* child = add(under, Rect(80, 80, 50, 50));  // sticks out of `under`
    View* hiddenChild = add(hidden, Rect(0, 0, 10, 10));
    (void)hiddenChild;

    struct Case {
        Point p;
        // Right and bottom edges are outside a frame: `b` covers 50 up to but not including 150,
        // so (149, 149) hits it and (150, 60) falls to `c`. For `child`, (385, 240) is (85, 90)
        // within `under`, inside the frame that starts at (80, 80).
        View* expected;
    } cases[] = {
        {{20, 20}, a},           {{60, 60}, b},          {{149, 149}, b},       {{150, 60}, c.get()},
        {{210, 20}, c.get()},    {{270, 20}, c.get()},   {{330, 20}, c.get()},  {{210, 160}, justVisible},
        {{20, 160}, c.get()},    {{310, 160}, overUnder}, {{385, 240}, child},  {{-1, 10}, nullptr},
        {{400, 10}, nullptr},
    };
    for (const auto& k : cases) EXPECT_EQ(c->hitTest(k.p), k.expected) << k.p.x << "," << k.p.y;
    // Outside its parent the sticking-out child is not reached.
    EXPECT_EQ(c->hitTest({420, 290}), nullptr);
    c->setHidden(true);
    EXPECT_EQ(c->hitTest({20, 20}), nullptr);
}

TEST(View, HierarchyOrderAndMoves) {
    struct Counting : View {
        using View::View;
        // Records the superview as it stands when the hook runs, which shows whether the link is
        // already updated by then.
        void didMoveToSuperview() override { supers.push_back(superview()); }
        std::vector<View*> supers;
    };
    auto p = std::make_shared<View>();
    auto q = std::make_shared<View>();
    auto x = std::make_shared<Counting>(), y = std::make_shared<Counting>(), z = std::make_shared<Counting>();
    p->addSubview(x);
    p->addSubview(y);
    p->insertSubview(z, 0);
    EXPECT_EQ(p->subviews(), (std::vector<std::shared_ptr<View>>{z, x, y}));
    p->bringSubviewToFront(z.get());
    EXPECT_EQ(p->subviews(), (std::vector<std::shared_ptr<View>>{x, y, z}));
    p->sendSubviewToBack(y.get());
    EXPECT_EQ(p->subviews(), (std::vector<std::shared_ptr<View>>{y, x, z}));
    // `y` is already a child, so this moves it instead of adding it twice, and the index beyond
    // the end puts it last.
    p->insertSubview(y, 99);
    EXPECT_EQ(p->subviews(), (std::vector<std::shared_ptr<View>>{x, z, y}));
    q->addSubview(x);  // moves it
    EXPECT_EQ(p->subviews().size(), 2u);
    EXPECT_EQ(x->superview(), q.get());
    x->removeFromSuperview();
    EXPECT_EQ(x->superview(), nullptr);
    // Moving straight from `p` to `q` gives one call with the new superview, with no null in
    // between.
    EXPECT_EQ(x->supers, (std::vector<View*>{p.get(), q.get(), nullptr}));
    // No cycles.
    x->addSubview(q);
    // `q` is now inside `x`, so adding `x` to `q` would close a loop. The call is refused and `x`
    // stays without a superview.
    q->addSubview(x);
    EXPECT_EQ(x->superview(), nullptr);
    // A destroyed superview leaves its subviews without one.
    auto keep = z;
    p.reset();
    EXPECT_EQ(keep->superview(), nullptr);
}

TEST(View, FrameBoundsCentreAndConversion) {
    auto outer = std::make_shared<View>(Rect(10, 20, 300, 200));
    auto inner = std::make_shared<View>(Rect(5, 5, 100, 100));
    auto deep = std::make_shared<View>(Rect(1, 2, 10, 10));
    outer->addSubview(inner);
    inner->addSubview(deep);
    // Moving the bounds origin shifts the children, not the view's own frame. The x of `deep`
    // within `outer` becomes 5 - 50 + 1 = -44.
    inner->setBounds(Rect(50, 0, 100, 100));  // scrolled by 50
    EXPECT_EQ(inner->frame(), Rect(5, 5, 100, 100));
    // A null target means the space outside the topmost view, so the origin of `outer` is added
    // too: (-34, 27).
    EXPECT_EQ(deep->convertPointToView({0, 0}, nullptr), (Point{10 + 5 - 50 + 1, 20 + 5 + 2}));
    EXPECT_EQ(outer->convertPointFromView({3, 4}, deep.get()), (Point{5 - 50 + 1 + 3, 5 + 2 + 4}));
    EXPECT_EQ(deep->convertPointFromView(deep->convertPointToView({7, 8}, outer.get()), outer.get()), (Point{7, 8}));
    EXPECT_EQ(deep->convertRectToView(Rect(0, 0, 3, 3), inner.get()), Rect(1, 2, 3, 3));

    // The size is kept and the origin follows: 200 - 300 / 2 = 50 and 100 - 200 / 2 = 0.
    outer->setCenter({200, 100});
    EXPECT_EQ(outer->frame(), Rect(50, 0, 300, 200));
    outer->setFrame(Rect(0, 0, 100, 50));
    EXPECT_EQ(outer->center(), (Point{50, 25}));
    EXPECT_EQ(outer->bounds(), Rect(0, 0, 100, 50));
}

TEST(View, AutoresizingFollowsTheSuperviewsSize) {
    auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
    struct Case {
        // The parent grows by 100 across and 50 down, and the flexible parts take up the growth.
        // With two equal flexible side margins each gains 50, so x goes from 40 to 90. In the last
        // case top margin and height gain 25 each.
        unsigned mask;
        Rect before, after;
    } cases[] = {
        {AutoresizingNone, Rect(10, 10, 20, 20), Rect(10, 10, 20, 20)},
        {AutoresizingFlexibleWidth, Rect(10, 10, 80, 20), Rect(10, 10, 180, 20)},
        {AutoresizingFlexibleWidth | AutoresizingFlexibleHeight, Rect(0, 0, 100, 100), Rect(0, 0, 200, 150)},
        {AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin, Rect(40, 0, 20, 20), Rect(90, 0, 20, 20)},
        {AutoresizingFlexibleLeftMargin, Rect(70, 0, 20, 20), Rect(170, 0, 20, 20)},
        {AutoresizingFlexibleTopMargin | AutoresizingFlexibleHeight, Rect(0, 50, 10, 50), Rect(0, 75, 10, 75)},
    };
    std::vector<std::shared_ptr<View>> children;
    for (const auto& c : cases) {
        auto v = std::make_shared<View>(c.before);
        v->setAutoresizingMask(c.mask);
        parent->addSubview(v);
        children.push_back(v);
    }
    // The children must be attached before this, since it is the change of the superview's size
    // that adjusts them.
    parent->setFrame(Rect(0, 0, 200, 150));
    for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->frame(), cases[i].after) << "case " << i;
}

TEST(View, LayoutSubviewsRunsOnceBeforeTheNextFrame) {
    TestDriver driver;
    struct Laying : View {
        using View::View;
        void layoutSubviews() override { ++count; }
        int count = 0;
    };
    auto v = std::make_shared<Laying>(Rect(0, 0, 10, 10));
    driver.window().rootView()->addSubview(v);
    driver.render();
    const int first = v->count;
    EXPECT_EQ(first, 1);
    driver.render();
    EXPECT_EQ(v->count, first);
    v->setNeedsLayout();
    // Two requests before one frame still make a single layout.
    v->setNeedsLayout();
    driver.render();
    EXPECT_EQ(v->count, first + 1);
    v->setFrame(Rect(0, 0, 20, 10));  // a new size asks for a layout
    // Runs the pending layout at once, without waiting for a render.
    v->layoutIfNeeded();
    EXPECT_EQ(v->count, first + 2);
}
