/*
 * Checks a row of segment buttons that a view builds from a list of titles: their widths,
 * backgrounds and selection, and the reports to a delegate. setItems replaces the buttons and
 * selects the first, a tap on another segment moves the selection and tells the delegate, and
 * changes made from code stay silent. The helpers read widths and selected tags from the buttons
 * themselves, so the checks see what is on screen and not just the stored index. The last test
 * loads the view from an interface file.
 */
#include "feedback/FGSegmentView.h"

#include <gtest/gtest.h>

#include <numeric>

#include "feedback/FGSegmentViewDelegate.h"
#include "feedback/FeedbackInterfaceClasses.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"

using namespace platform::ui;

namespace {

// Also InterfaceConnectable, because the last test passes it as the owner when it loads the
// interface file.
struct Listener : FGSegmentViewDelegate, InterfaceConnectable {
    std::vector<int> changes;
    void segmentViewDidChangeIndex(FGSegmentView&, int index) override { changes.push_back(index); }
};

std::vector<std::string> titles(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back("T" + std::to_string(i));
    return out;
}

std::vector<double> widths(const FGSegmentView& view) {
    std::vector<double> out;
    for (const auto& b : view.buttons()) out.push_back(b->frame().size.width);
    return out;
}

// Returns the tags of all selected buttons, so a second button left selected by mistake would show
// up too. The tag is the segment's index.
std::vector<int> selected(const FGSegmentView& view) {
    std::vector<int> out;
    for (const auto& b : view.buttons())
        if (b->isSelected()) out.push_back(b->tag());
    return out;
}

}  // namespace

TEST(FGSegmentView, SegmentWidthsForOneToSixTitles) {
    platform::test::TempHome home;
    struct Case {
        int count;
        double width;
        std::vector<double> widths;
    };
    // With one to three titles the buttons share the view's width in whole points, so the sum can
    // be a little over: 101 for two titles gives 51 + 51 = 102. With four and five titles the
    // widths are the same at 100 and 102 and reach far past the view: 4 * 74 = 296. Six titles in
    // 101 alternate between 50 and 51, 303 in all.
    const std::vector<Case> cases = {
        {1, 100, {100}},       {1, 101, {101}},           {1, 102, {102}},
        {2, 100, {50, 50}},    {2, 101, {51, 51}},        {2, 102, {51, 51}},
        {3, 100, {33, 34, 33}}, {3, 101, {34, 34, 34}},   {3, 102, {34, 34, 34}},
        {4, 100, {74, 74, 74, 74}}, {4, 102, {74, 74, 74, 74}},
        {5, 100, {59, 59, 58, 59, 59}}, {5, 102, {59, 59, 58, 59, 59}},
        {6, 101, {50, 51, 50, 51, 50, 51}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " titles in " + std::to_string(c.width));
        FGSegmentView view(Rect{0, 0, c.width, 60});
        view.setItems(titles(c.count));
        EXPECT_EQ(widths(view), c.widths);
        // Sums the widths so far, which makes each button start where the one before it ends,
        // without gap or overlap.
        double x = 0;
        for (const auto& b : view.buttons()) {
            // The view is 60 high and the buttons 44, so y is (60 - 44) / 2 = 8.
            EXPECT_EQ(b->frame().origin, (Point{x, 8})) << "side by side, centred in the view's height";
            EXPECT_EQ(b->frame().size.height, 44);
            EXPECT_EQ(b->superview(), &view);
            x += b->frame().size.width;
        }
        EXPECT_EQ(selected(view), std::vector<int>{0});
        EXPECT_EQ(view.segmentIndex(), 0);
    }
    // Three titles have the indexes 0 to 2, so 3 is the first one outside and gets width 0.
    EXPECT_EQ(FGSegmentView(Rect{0, 0, 100, 44}).buttonWidthForIndex(3, 3), 0) << "an index outside the titles";
}

TEST(FGSegmentView, EndsHaveTheirOwnBackgroundsAndNoTitlesMakeNoButtons) {
    platform::test::TempHome home;
    FGSegmentView view(Rect{0, 0, 300, 44});
    EXPECT_TRUE(view.backgroundColor().isClear());
    view.setItems({});
    EXPECT_TRUE(view.buttons().empty());
    EXPECT_TRUE(view.subviews().empty());

    view.setItems(titles(1));
    ASSERT_EQ(view.buttons().size(), 1u);
    // The background of a lone button, compared below with the left end of a row of three.
    const auto left = view.buttons()[0]->backgroundImage();
    ASSERT_TRUE(left);
    EXPECT_TRUE(view.buttons()[0]->isSelected());

    view.setItems(titles(3));
    // Four would mean that the button of the single title was still there.
    EXPECT_EQ(view.subviews().size(), 3u) << "the first list's buttons left the view";
    const auto& b = view.buttons();
    EXPECT_EQ(b[0]->backgroundImage()->size(), left->size());
    // The three cap widths differ, so a middle or right image in the wrong place would be noticed.
    const int caps[] = {10, 7, 5};  // left, middle, right
    for (int i = 0; i < 3; ++i) {
        for (unsigned state : {ControlStateNormal, ControlStateSelected}) {
            EXPECT_EQ(b[size_t(i)]->backgroundImage(state)->leftCapWidth(), caps[i]) << i;
            EXPECT_EQ(b[size_t(i)]->backgroundImage(state)->topCapHeight(), 0) << i;
        }
    }
    for (const auto& button : b) {
        ASSERT_TRUE(button->backgroundImage(ControlStateNormal));
        ASSERT_TRUE(button->backgroundImage(ControlStateSelected));
        // The backgrounds must differ, or the selection could be seen by the title colour alone.
        EXPECT_NE(button->backgroundImage(ControlStateNormal), button->backgroundImage(ControlStateSelected));
        EXPECT_FALSE(button->adjustsImageWhenHighlighted());
        EXPECT_EQ(button->titleColor(ControlStateSelected), Color::white());
        EXPECT_EQ(button->titleColor(ControlStateNormal), Color::rgb255(82, 82, 82));
        EXPECT_EQ(button->titleLabel().font(), Font::named("PTSans-Regular", 12));
    }
    EXPECT_EQ(b[0]->title(), "T0");
    EXPECT_EQ(b[2]->title(), "T2");
}

TEST(FGSegmentView, ATapOnAnotherSegmentSelectsItAndReportsOnce) {
    platform::test::TempHome home;
    TestDriver driver(platform::Device::Idiom::Phone);
    auto controller = std::make_shared<ViewController>();
    auto root = std::make_shared<View>(Rect{0, 0, 480, 320});
    auto view = std::make_shared<FGSegmentView>(Rect{20, 20, 300, 44});
    root->addSubview(view);
    controller->setView(root);
    driver.show(controller);
    auto listener = std::make_shared<Listener>();
    view->setDelegate(listener);
    // Set with the delegate already in place: the first segment becomes selected, but the delegate
    // hears nothing, as the list after the first tap holds just that tap.
    view->setItems(titles(3));  // 100 points each

    // The view begins at x 20, so this is 150 inside it and falls in the second button, from 100
    // to 200.
    driver.tap({20 + 150, 40});
    EXPECT_EQ(listener->changes, std::vector<int>{1});
    EXPECT_EQ(view->segmentIndex(), 1);
    EXPECT_EQ(selected(*view), std::vector<int>{1});
    driver.tap({20 + 150, 40});  // the selected one again
    EXPECT_EQ(listener->changes, std::vector<int>{1});
    driver.tap({20 + 10, 40});
    EXPECT_EQ(listener->changes, (std::vector<int>{1, 0}));
    EXPECT_EQ(selected(*view), std::vector<int>{0});

    view->setSelectedIndex(2);  // from code: nobody is told
    EXPECT_EQ(selected(*view), std::vector<int>{2});
    view->setSegmentIndex(0);  // only the number
    EXPECT_EQ(selected(*view), std::vector<int>{2});
    // Still the two reports from the taps: neither setter added one.
    EXPECT_EQ(listener->changes.size(), 2u);
}

TEST(FGSegmentView, AnInterfaceFilePlacesItWithItsDelegate) {
    platform::test::TempHome home;
    TestDriver driver;
    // Comes before the load, which has to produce an FGSegmentView and not some other view.
    FeedbackInterfaceClasses::registerAll();
    auto owner = std::make_shared<Listener>();
    auto objects = InterfaceFile::loadFile(AC_TEST_DATA_DIR "/Segments.plist", owner);
    // The owner is passed in and not counted among the loaded objects.
    ASSERT_EQ(objects.size(), 1u);
    auto view = std::dynamic_pointer_cast<FGSegmentView>(objects[0]);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->delegate(), owner);
    EXPECT_TRUE(view->backgroundColor().isClear()) << "over the file's red";
    // The file brings no titles, so there are no buttons until setItems is called.
    EXPECT_TRUE(view->buttons().empty());
    view->setItems(titles(2));
    // Two halves of 150, so the file's width of 300 has been taken over.
    EXPECT_EQ(widths(*view), (std::vector<double>{150, 150}));
    // With buttons 44 high, y 8 means a view height of 8 + 44 + 8 = 60, also from the file.
    EXPECT_EQ(view->buttons()[0]->frame().y(), 8);
}
