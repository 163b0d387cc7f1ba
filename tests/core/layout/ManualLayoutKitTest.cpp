/*
 * Builds pages from small configurations in a temporary bundle and checks which views appear, how
 * tall the page becomes, and how tags, targets and stacking work. The container builds a view for
 * an entry it understands, the view keeps two frames and applies one when its orientation is set,
 * and the container fits its height to the frames in force when its own frame is set.
 */
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "core/layout/MLButtonView.h"
#include "core/layout/MLCardView.h"
#include "core/layout/MLCardsViewContainer.h"
#include "core/layout/MLImageView.h"
#include "core/layout/ManualLayoutContainer.h"
#include "platform/foundation/Log.h"

using namespace layout_test;
using namespace platform::ui;
using platform::Value;

namespace {
// The two entries of the smallest useful page.
Value twoEntries() {
    // Portrait reaches right to 100 and down to 60 + 40 = 100; landscape reaches right to 210 + 50
    // = 260 and down to 5 + 65 = 70. The different extents show which set of frames was used.
    return Value::array({
        entry("ManualLayoutView", "{{0, 0}, {100, 50}}", "{{0, 0}, {200, 30}}", "first", 7),
        entry("MLImageView", "{{0, 60}, {100, 40}}", "{{210, 5}, {50, 65}}", "second", "7"),
    });
}
}  // namespace

TEST(ManualLayoutContainer, FitsItsHeightToTheFramesOfItsOrientation) {
    TempBundle bundle;
    bundle.write("page.plist", twoEntries());
    ManualLayoutContainer page(Rect(10, 20, 300, 300), "page.plist");
    ASSERT_EQ(page.subviews().size(), 2u);
    EXPECT_EQ(page.orientation(), 1);
    // The height of 300 passed in gives way to the content height; origin and width are kept.
    EXPECT_EQ(page.frame(), Rect(10, 20, 300, 100));
    EXPECT_EQ(page.subviews()[0]->frame(), Rect(0, 0, 100, 50));
    EXPECT_EQ(page.subviews()[1]->frame(), Rect(0, 60, 100, 40));
    EXPECT_DOUBLE_EQ(page.maxWidth(), 100);

    page.setOrientation(3);
    EXPECT_EQ(page.frame().height(), 100) << "the height follows at the next setFrame";
    // The height 1 is a filler: setFrame replaces it with 70, the lowest landscape edge.
    page.setFrame(Rect(0, 0, 480, 1));
    EXPECT_EQ(page.frame(), Rect(0, 0, 480, 70));
    EXPECT_DOUBLE_EQ(page.maxWidth(), 260);
    EXPECT_EQ(page.subviews()[1]->frame(), Rect(210, 5, 50, 65));

    // Orientations 1 and 2 take the portrait frames, every other value the landscape ones.
    for (auto [orientation, portrait] : {std::pair{1, true}, {2, true}, {3, false}, {4, false}, {0, false}}) {
        page.setOrientation(orientation);
        EXPECT_EQ(page.subviews()[0]->frame(), portrait ? Rect(0, 0, 100, 50) : Rect(0, 0, 200, 30)) << orientation;
        // The view gets the value itself, so it can tell 1 from 2 although both give the same
        // frame.
        auto* v = dynamic_cast<ManualLayoutView*>(page.subviews()[0].get());
        EXPECT_EQ(v->orientation(), orientation);
    }
}

TEST(ManualLayoutContainer, ReadsEveryEntryKeyAndFindsViewsByTag) {
    TempBundle bundle;
    Value entries = twoEntries();
    entries.mutableArray()[0].set("imageName", "letters-images/a");
    entries.append(entry("MLButtonView", "{{1, 2}, {3, 4}}", "{{5, 6}, {7}}", "goBack:"));
    bundle.write("page.plist", entries);
    ManualLayoutContainer page(Rect(), "page.plist");
    auto* first = dynamic_cast<ManualLayoutView*>(page.subviews()[0].get());
    EXPECT_EQ(first->userInfo(), "first");
    EXPECT_EQ(first->imageName(), "letters-images/a");
    EXPECT_EQ(first->mlTag(), 7);
    EXPECT_NE(dynamic_cast<MLImageView*>(page.subviews()[1].get()), nullptr);

    // A tag shared by two entries (a number and a numeric text) finds the earlier one.
    EXPECT_EQ(page.viewWithMLTag(7), first);
    auto* button = dynamic_cast<MLButtonView*>(page.subviews()[2].get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(page.viewWithMLTag(0), button) << "no tag reads as 0";
    EXPECT_EQ(page.viewWithMLTag(8), nullptr);
    // An unreadable frame is the zero rectangle.
    EXPECT_EQ(button->landscapeFrame(), Rect());
    // Orientation 4 applies the unreadable landscape frame as the zero rectangle instead of
    // leaving the portrait one in place.
    button->setOrientation(4);
    EXPECT_EQ(button->frame(), Rect());

    // Setting a stored frame moves nothing until the orientation is applied again.
    first->setLandscapeFrame(Rect(9, 9, 9, 9));
    EXPECT_EQ(first->frame(), Rect(0, 0, 100, 50));
    first->setOrientation(3);
    EXPECT_EQ(first->frame(), Rect(9, 9, 9, 9));
}

TEST(ManualLayoutContainer, SkipsWhatItCannotBuild) {
    TempBundle bundle;
    Value entries = twoEntries();
    // The unknown class stands between two good entries, so the one after it must still be built.
    // If they counted, its frame would stretch the page to 999 and the entry without a class to
    // 500.
    entries.mutableArray().insert(entries.mutableArray().begin() + 1,
                                  entry("UIImageView", "{{0, 0}, {999, 999}}", "{{0, 0}, {999, 999}}"));
    entries.append("not an entry");
    entries.append(Value::dictionary({{"frame-portrait", "{{0, 0}, {5, 500}}"}}));  // no class at all
    bundle.write("page.plist", entries);
    bundle.write("dictionary.plist", Value::dictionary({{"class", "MLImageView"}}));
    bundle.writeText("broken.plist", "<plist><array><dict>");

    platform::Log::Capture log;
    ManualLayoutContainer page(Rect(0, 0, 10, 10), "page.plist");
    EXPECT_EQ(page.subviews().size(), 2u);
    EXPECT_EQ(page.frame().height(), 100);
    EXPECT_TRUE(log.contains("\"UIImageView\""));

    // Three ways to have no entries: no such file, a root that is a dictionary and not an array,
    // and XML cut off in the middle. The width stays 10 while the height falls to 0.
    for (const char* config : {"missing.plist", "dictionary.plist", "broken.plist"}) {
        ManualLayoutContainer empty(Rect(0, 0, 10, 10), config);
        EXPECT_TRUE(empty.subviews().empty()) << config;
        EXPECT_EQ(empty.frame(), Rect(0, 0, 10, 0)) << config;
        EXPECT_EQ(empty.maxHeight(), 0) << config;
        EXPECT_TRUE(log.contains(config)) << config;
    }
}

TEST(MLButtonView, KeepsThePortraitSizeAndForwardsTargets) {
    MLButtonView view(entry("MLButtonView", "{{0, 0}, {44, 44}}", "{{100, 0}, {80, 20}}", "goBack:"));
    ASSERT_EQ(view.subviews().size(), 1u);
    EXPECT_EQ(view.subviews()[0], view.button());
    EXPECT_FALSE(view.isOpaque());
    view.setOrientation(3);
    EXPECT_EQ(view.frame(), Rect(100, 0, 80, 20));
    EXPECT_EQ(view.button()->frame(), Rect(0, 0, 44, 44));

    int pressed = 0;
    view.addTarget(&pressed, [&](Control&) { ++pressed; }, ControlEventTouchUpInside);
    // The handler was added to the outer view and the event is sent on the inner button, so it
    // runs only if the view passed the target on.
    view.button()->sendActions(ControlEventTouchUpInside);
    EXPECT_EQ(pressed, 1);
}

TEST(MLCardsViewContainer, SortsAnimatingCardsOnTopAndTheRestInEntryOrder) {
    // A card takes its index from its place when first added, so index plain views go in before
    // it: for index 2 it becomes the third subview. It is then taken out, because the parent ends
    // with the lambda, and keeps the index.
    auto card = [](int index, bool animating) {
        auto c = std::make_shared<MLCardView>(entry("MLCardView", "{{0, 0}, {10, 10}}", "{{0, 0}, {10, 10}}"));
        View parent;
        for (int i = 0; i < index; ++i) parent.addSubview(std::make_shared<View>());
        parent.addSubview(c);
        c->removeFromSuperview();
        c->setIsAnimating(animating);
        return c;
    };
    struct Case {
        int a;
        bool aAnimating;
        int b;
        bool bAnimating;
        int expected;
    };
    // 1 puts a above b, -1 below. Animation counts before the index, so 0* against 1 gives 1; two
    // animating cards give 0 although their indexes differ; two resting cards with equal indexes
    // give 1, not 0.
    for (const Case& k : std::vector<Case>{{0, true, 1, false, 1},
                                           {1, false, 0, true, -1},
                                           {0, true, 1, true, 0},
                                           {2, false, 1, false, 1},
                                           {1, false, 2, false, -1},
                                           {1, false, 1, false, 1}}) {
        auto a = card(k.a, k.aAnimating), b = card(k.b, k.bAnimating);
        EXPECT_EQ(MLCardsViewContainer::sortCards(*a, *b), k.expected)
            << k.a << (k.aAnimating ? "*" : "") << " vs " << k.b << (k.bAnimating ? "*" : "");
    }

    TempBundle bundle;
    Value entries = Value::array();
    for (int i = 0; i < 4; ++i)
        entries.append(entry("MLCardView", "{{0, 0}, {10, 10}}", "{{0, 0}, {10, 10}}", std::string(1, char('A' + i))));
    bundle.write("cards.plist", entries);
    MLCardsViewContainer page(Rect(), "cards.plist");
    auto cardAt = [&](size_t i) { return std::static_pointer_cast<MLCardView>(page.subviews()[i]); };
    auto b = cardAt(1), c = cardAt(2);
    // From ABCD the first move gives ACDB and the second CDBA. Sorting returns the resting cards
    // to A, B, D and puts the animating C on top.
    page.bringSubviewToFront(b.get());
    page.bringSubviewToFront(cardAt(0).get());
    c->setIsAnimating(true);
    page.reorderCards();
    std::string order;
    for (size_t i = 0; i < 4; ++i) order += cardAt(i)->cardLetter();
    EXPECT_EQ(order, "ABDC");
    EXPECT_EQ(c->subviewIndex(), 2) << "the first index stays";
}
