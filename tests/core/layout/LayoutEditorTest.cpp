/*
 * Drives the layout editor by touch and checks what it stores, then checks how its command line is
 * read. The Editor fixture shows a ManualLayoutController with two pictures in a temporary home;
 * drags change the frame of the orientation shown, and two fingers put down together on the
 * background write all frames to a plist. The launcher test feeds argument lists to parse() and
 * compares the resulting request or error text.
 */
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "core/layout/LayoutEditorLauncher.h"
#include "core/layout/ManualLayoutController.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Image.h"

using namespace layout_test;
using namespace platform::ui;
using platform::Value;

namespace {
const char* kPortraitPattern = "card_table_letters/owl";
const char* kLandscapePattern = "card_table_letters/back";

// Members are built in this order and destroyed in reverse, so the temporary home exists before
// the editor does and outlives it.
struct Editor {
    platform::test::TempHome home;
    TestDriver driver;
    std::shared_ptr<ManualLayoutController> editor = std::make_shared<ManualLayoutController>(
        kPortraitPattern, kLandscapePattern, std::vector<std::string>{"letters-images/a", "card_table_letters/sound"});
    // Plain pointers to the editor's views, valid only while `editor` keeps those views.
    DraggableView* letter = nullptr;
    DraggableView* sound = nullptr;

    Editor() {
        driver.show(editor);
        // The views come in the order of the picture list given above; at() throws if there are
        // fewer.
        letter = editor->draggableViews().at(0);
        sound = editor->draggableViews().at(1);
    }
    // Goes through the midpoint, so the editor sees two moves: from (100, 100) to (200, 150) it
    // passes (150, 125). The view shifts by the finger's total travel, wherever in the view the
    // finger went down.
    void drag(Point from, Point to) {
        int f = driver.press(from);
        driver.move(f, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        driver.move(f, to);
        driver.release(f, to);
    }
};
}  // namespace

TEST(LayoutEditor, DragsSetThePlaceOfTheOrientationShown) {
    Editor e;
    EXPECT_EQ(e.editor->container()->image(), Image::named(kLandscapePattern));
    EXPECT_DOUBLE_EQ(e.letter->alpha(), 0.3);
    EXPECT_EQ(e.letter->currentOrientation(), 3);
    // An undragged picture has this frame in both orientations: its own size, placed at the
    // origin.
    const Rect start(0, 0, 280, 200);
    EXPECT_EQ(e.letter->frame(), start);

    e.drag({100, 100}, {200, 150});
    EXPECT_EQ(e.letter->frame(), Rect(100, 50, 280, 200));
    EXPECT_EQ(e.letter->landscapeFrame(), Rect(100, 50, 280, 200));
    // The drag took place in landscape, so the portrait place must not follow it.
    EXPECT_EQ(e.letter->portraitFrame(), start);

    // Switches pattern and frames without turning the window; the real rotation comes further
    // down.
    e.editor->correctForInterfaceOrientation(1);
    EXPECT_EQ(e.editor->container()->image(), Image::named(kPortraitPattern));
    EXPECT_EQ(e.letter->frame(), start);
    e.drag({100, 100}, {150, 160});
    EXPECT_EQ(e.letter->portraitFrame(), Rect(50, 60, 280, 200));

    // Orientation 4 is the other landscape one and shares its place with 3, so the frame set by
    // the first drag returns.
    ASSERT_TRUE(e.driver.window().rotateTo(4));
    EXPECT_EQ(e.letter->frame(), Rect(100, 50, 280, 200));

    // A cancelled drag goes back to where it began and keeps both places.
    int f = e.driver.press({150, 100});
    e.driver.move(f, {600, 600});
    // The finger moved by (450, 500), which takes the origin from (100, 50) to (550, 550).
    EXPECT_EQ(e.letter->frame(), Rect(550, 550, 280, 200));
    e.driver.cancel(f);
    EXPECT_EQ(e.letter->frame(), Rect(100, 50, 280, 200));
    EXPECT_EQ(e.letter->landscapeFrame(), Rect(100, 50, 280, 200));
    EXPECT_EQ(e.letter->portraitFrame(), Rect(50, 60, 280, 200));
}

TEST(LayoutEditor, TwoFingersTogetherOnTheBackgroundWriteTheLayout) {
    Editor e;
    // Both pictures start at the origin, so this touch falls on both and moves the upper one by
    // (500, 300). It also leaves the points pressed below on bare background.
    e.drag({10, 10}, {510, 310});  // the small picture lies on top of the letter
    const std::string path = e.editor->configPath();
    EXPECT_EQ(path, e.home.caches() + "/config.plist");

    // Both fingers end up down here too, but in separate presses, which must not count as the
    // signal to write.
    int one = e.driver.press({900, 700});
    int two = e.driver.press({950, 650});
    EXPECT_FALSE(platform::FileUtil::exists(path)) << "one after the other";
    e.driver.release(one);
    e.driver.release(two);

    auto fingers = e.driver.pressTogether({{900, 700}, {950, 650}});
    // Read while both fingers are still down, so the file has to be written on the press and not
    // on release.
    auto written = platform::PropertyList::readFile(path);
    ASSERT_TRUE(written);
    // Entries keep the order of the pictures, and each holds both frames, moved or not: the sound
    // picture was dragged in landscape only, so its portrait frame is still at the origin.
    const Value expected = Value::array({
        Value::dictionary({{"imageName", "letters-images/a"},
                           {"class", "UIImageView"},
                           {"userInfo", ""},
                           {"frame-portrait", "{{0, 0}, {280, 200}}"},
                           {"frame-landscape", "{{0, 0}, {280, 200}}"}}),
        Value::dictionary({{"imageName", "card_table_letters/sound"},
                           {"class", "UIImageView"},
                           {"userInfo", ""},
                           {"frame-portrait", "{{0, 0}, {44, 44}}"},
                           {"frame-landscape", "{{500, 300}, {44, 44}}"}}),
    });
    EXPECT_EQ(*written, expected) << written->describe();
    // Read back, the frames are the places chosen.
    EXPECT_EQ(rectFromString(written->at(1)["frame-landscape"].asString()), e.sound->landscapeFrame());
}

// Each refused case must name its cause in the error text. The accepted case mixes device options
// in between, which are passed over, and gives a layout file among the pictures, which is replaced
// by the picture names of its entries in order.
TEST(LayoutEditorLauncher, ArgumentsNamePatternsAndPicturesOrLayoutFiles) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> images;  // empty: refused
        std::string errorMentions;
    };
    const std::string owl = "card_table_letters/owl", back = "card_table_letters/back";
    const std::vector<Case> cases = {
        {{"--device", "phone"}, {}, "--layout-editor"},
        {{"--layout-editor", owl, back}, {}, "at least one"},
        {{"--layout-editor", "no/such", back, "letters-images/a"}, {}, "no/such"},
        {{"--layout-editor", owl, back, "letters-images/a", "nothing/here"}, {}, "nothing/here"},
        {{"--layout-editor", owl, back, "card_table_letters/none.plist"}, {}, "none.plist"},
        {{"--layout-editor", owl, back, "sets.plist"}, {}, "sets.plist"},
        {{"--device", "phone2x", "--layout-editor", owl, "--device=tablet", back, "letters-images/b",
          "card_table_letters/iphone-bottomBar.plist"},
         {"letters-images/b", "card_table_letters/back", "card_table_letters/owl", "card_table_letters/sound",
          "card_table_letters/ulitka", "card_table_letters/settings"},
         ""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto request = LayoutEditorLauncher::parse(c.arguments, error);
        if (c.images.empty()) {
            EXPECT_FALSE(request) << c.errorMentions;
            EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
            // A refused request is empty, so the checks below must not dereference it.
            continue;
        }
        ASSERT_TRUE(request) << error;
        EXPECT_EQ(request->portraitPattern, owl);
        EXPECT_EQ(request->landscapePattern, back);
        EXPECT_EQ(request->images, c.images);
    }

    // argv points to writable char, so the arguments are arrays and not literals. The closing null
    // pointer is not part of the count of 3.
    char program[] = "alphabet-cards";
    char device[] = "--device";
    char phone[] = "phone";
    char* argv[] = {program, device, phone, nullptr};
    // Without --layout-editor the launcher declines by returning false.
    EXPECT_FALSE(LayoutEditorLauncher::runIfRequested(3, argv));
}
