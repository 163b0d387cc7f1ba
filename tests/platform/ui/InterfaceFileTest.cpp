/*
 * Loads interface property lists from the test data and checks the objects, connections, chosen
 * variants and log lines that come out. Loading by name needs a live FixtureBundle, which points
 * the platform at the test bundle and puts the old state back at the end, while loading by path
 * goes straight to a file. The owner classes here take outlets and actions from the loader and
 * count what reaches them, so that a test can tap or look up and then read the counters. Files
 * that use the custom panel class need registerTestPanel() called before they are loaded. A
 * TestDriver supplies the device, window, touches and rendering where a test needs them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "support/EnvScope.h"

using namespace platform;
using namespace platform::ui;

namespace {
// AC_SOURCE_DIR must expand to a string literal, since it is joined with the rest of the path by
// literal concatenation at compile time.
const std::string kData = AC_SOURCE_DIR "/tests/platform/ui/data";
using Px = Bitmap::Pixel;

// Blending rounds either way.
bool near(Px a, Px b) {
    // Taking int arguments keeps the difference signed, so 127 against 128 gives -1 and not a
    // wrapped value. A half blend of 255 is 127.5 and may land on either of those; a tolerance of
    // 2 takes both.
    auto close = [](int x, int y) { return std::abs(x - y) <= 2; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue) && close(a.alpha, b.alpha);
}

// The test bundle, for the object's lifetime.
class FixtureBundle {
public:
    // The member env_ is initialized before this body runs, so the reload already sees the changed
    // variable.
    FixtureBundle() { reload(); }
    ~FixtureBundle() {
        // Members are destroyed after the destructor's body, so without this explicit reset the
        // reload below would still run with the test bundle set, and later tests would inherit it.
        env_.reset();
        reload();
    }

private:
    // Used on the way in and on the way out, so that paths and bundle are looked up anew whenever
    // the variable has changed.
    static void reload() {
        Paths::reload();
        Bundle::reload();
    }
    // The optional is there so that the destructor can end the scope early; std::in_place builds
    // it inside without a copy or move.
    std::optional<testsupport::EnvScope> env_{std::in_place, "ALPHABET_CARDS_BUNDLE", kData + "/bundle"};
};

// The i-th subview, or nullptr.
View* subview(View& v, size_t i) { return i < v.subviews().size() ? v.subviews()[i].get() : nullptr; }

// An owner that keeps what it is given: every outlet name it knows, and presses of "pressed:".
struct Owner : InterfaceConnectable {
    // Shared pointers, so a recorded view lives as long as the owner. The tests read it with
    // operator[], which yields a null pointer for an outlet that was not set, so a comparison
    // fails instead of crashing.
    std::map<std::string, std::shared_ptr<View>> outlets;
    // A name outside this list is refused by setOutlet; the "unknown outlet" case relies on
    // "window" being absent.
    std::vector<std::string> known = {"view", "panel"};
    int presses = 0;
    // Returning false tells the loader that the name is unknown, which it logs; the map stays as
    // it was.
    bool setOutlet(const std::string& name, const Reference& object) override {
        if (std::find(known.begin(), known.end(), name) == known.end()) return false;
        outlets[name] = object.view();
        return true;
    }
    bool connectAction(Control& control, const std::string& operation, unsigned events) override {
        if (operation != "pressed:") return false;
        // The callback captures a raw pointer to the owner, so the owner has to be alive whenever
        // the control fires.
        control.addTarget(this, [this](Control&) { ++presses; }, events);
        return true;
    }
};

// Declared ahead because the panel and the screen point at each other. For the same reason two of
// the panel's methods are defined further down, where TestScreen is complete.
class TestScreen;

// A file class with two outlets, an operation and the made-from-file hook.
class TestPanel : public View, public InterfaceConnectable {
public:
    // Both outlets are weak. The screen holds its view tree and the tree holds the panel, so a
    // strong pointer back to the screen would make a cycle and keep both alive.
    std::weak_ptr<Label> title;
    std::weak_ptr<TestScreen> target;
    // Counting the hook's calls, and not just noting one, lets a test notice a second call.
    int taps = 0, awakes = 0;
    // A snapshot taken inside the hook. Once loading is over a test could no longer tell whether
    // the outlets were there before the hook or came after it.
    bool outletsAtAwake = false;

    bool setOutlet(const std::string& name, const Reference& object) override;
    bool connectAction(Control& control, const std::string& operation, unsigned events) override {
        if (operation != "tapped:") return false;
        control.addTarget(this, [this](Control&) { ++taps; }, events);
        return true;
    }
    void awakeFromInterfaceFile() override;
};

// A controller that passes the name "Connections" to its base class, so its view comes from that
// file with the controller as the owner. It adds one outlet and one operation to what the base
// class offers.
class TestScreen : public ViewController {
public:
    TestScreen() : ViewController("Connections") {}
    std::weak_ptr<TestPanel> panel;
    int presses = 0;
    bool setOutlet(const std::string& name, const Reference& object) override {
        // Other names go on to the base class, whose answer decides whether they count as known.
        if (name != "panel") return ViewController::setOutlet(name, object);
        panel = object.as<TestPanel>();
        return true;
    }
    bool connectAction(Control& control, const std::string& operation, unsigned events) override {
        if (operation != "pressed:") return false;
        control.addTarget(this, [this](Control&) { ++presses; }, events);
        return true;
    }
};

// The result tells whether the name is known, not whether the object had the wanted type.
bool TestPanel::setOutlet(const std::string& name, const Reference& object) {
    if (name == "title")
        title = object.as<Label>();
    else if (name == "target")
        target = object.as<TestScreen>();
    else
        return false;
    return true;
}

// Records whether everything was connected when the hook ran: the label, the way to the screen,
// the screen's own outlet back to this very panel, and the screen's view. It holds true if the
// loader sets the owner's outlets as well as the inner ones before it calls the hook. The null
// check on screen has to come before the two tests that use it.
void TestPanel::awakeFromInterfaceFile() {
    ++awakes;
    auto screen = target.lock();
    outletsAtAwake = title.lock() && screen && screen->panel.lock().get() == this && screen->isViewLoaded();
}

// Has to run before a file that names this class is loaded: for an unknown class the loader makes
// a plain view, and the casts to TestPanel would then give null. Several tests call it, so within
// one process the same name is registered repeatedly.
void registerTestPanel() { InterfaceFile::registerClass<TestPanel>("TestPanel"); }
}  // namespace

// One file holds a root view with twelve subviews and, as a second top-level object, a table cell.
// The checks find the subviews by index, so the order in the file matters. Properties are compared
// first, and then the same root is put on screen and its pixels are read.
TEST(InterfaceFile, EveryPlatformClassAndKeyIsMadeAndRendered) {
    FixtureBundle bundle;
    TestDriver driver(Device::Idiom::Phone);
    auto owner = std::make_shared<Owner>();
    auto objects = InterfaceFile::loadFile(kData + "/interfaces/Everything.plist", owner);
    // An assertion and not an expectation, because both elements are indexed below.
    ASSERT_EQ(objects.size(), 2u);
    auto root = objects[0];
    EXPECT_EQ(owner->outlets["view"], root);
    EXPECT_EQ(root->frame(), Rect(0, 0, 480, 320));
    EXPECT_EQ(root->autoresizingMask(), AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    EXPECT_EQ(root->backgroundColor(), Color::white());
    EXPECT_EQ(root->tag(), 7);
    // Guards the lookups below: subview() returns nullptr past the end, and the first few results
    // are used without a check of their own.
    ASSERT_EQ(root->subviews().size(), 12u);

    View* hidden = subview(*root, 0);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_TRUE(hidden->exclusiveTouch());
    View* half = subview(*root, 1);
    EXPECT_EQ(half->alpha(), 0.5);
    EXPECT_FALSE(half->isUserInteractionEnabled());
    View* clipper = subview(*root, 2);
    EXPECT_TRUE(clipper->clipsToBounds());
    EXPECT_EQ(clipper->autoresizingMask(), AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin |
                                               AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin);
    // Compared exactly, so the loaded alpha has to be 128 / 255, about 0.502, and not a rounded
    // 0.5.
    EXPECT_EQ(subview(*clipper, 0)->backgroundColor(), Color::rgb255(255, 0, 0, 128 / 255.0));

    // The cast doubles as the check of the class: if the loader had made a plain view here, the
    // result would be null.
    auto* picture = dynamic_cast<ImageView*>(subview(*root, 3));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image(), Image::named("swatch/green"));

    auto* caption = dynamic_cast<Label*>(subview(*root, 4));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Hello Hello Hello Hello");
    EXPECT_EQ(caption->font(), Font::named("PTSans-Bold", 20));
    EXPECT_EQ(caption->textColor(), Color::rgb(1, 0, 0));
    EXPECT_EQ(caption->textAlignment(), TextAlignment::Center);
    EXPECT_EQ(caption->numberOfLines(), 2);
    EXPECT_EQ(caption->shadowColor(), Color::rgb255(0, 0, 0, 128 / 255.0));
    // The outer parentheses keep the macro from taking the comma inside the braces as the end of
    // an argument.
    EXPECT_EQ(caption->shadowOffset(), (Size{1, 2}));
    EXPECT_EQ(caption->lineBreakMode(), LineBreakMode::WordWrap);
    EXPECT_TRUE(caption->adjustsFontSizeToFitWidth());
    EXPECT_EQ(caption->minimumFontSize(), 10);

    auto* button = dynamic_cast<Button*>(subview(*root, 5));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->backgroundImage(), Image::named("swatch/blue"));
    EXPECT_EQ(button->image(), Image::named("swatch/green"));
    EXPECT_EQ(button->image(ControlStateHighlighted), Image::named("swatch/blue"));
    // The button is disabled in this file, yet title() without a state gives "Go" and not "Wait":
    // it reads the normal state, not the current one.
    EXPECT_EQ(button->title(), "Go");
    EXPECT_EQ(button->title(ControlStateSelected), "Gone");
    EXPECT_EQ(button->title(ControlStateDisabled), "Wait");
    EXPECT_EQ(button->titleColor(), Color::rgb(1, 1, 0));
    EXPECT_EQ(button->titleLabel().font(), Font::system(12.5));
    EXPECT_EQ(button->titleLabel().lineBreakMode(), LineBreakMode::TruncateHead);
    EXPECT_EQ(button->imageEdgeInsets(), (EdgeInsets{1, 2, 3, 4}));
    EXPECT_EQ(button->contentHorizontalAlignment(), ContentHorizontalAlignment::Left);
    EXPECT_EQ(button->buttonType(), ButtonType::Custom);
    // The pixel check at (252, 62) depends on this, since the background picture is drawn lighter
    // while the button is disabled.
    EXPECT_FALSE(button->isEnabled());

    auto* toggle = dynamic_cast<Switch*>(subview(*root, 6));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn());
    auto* segments = dynamic_cast<SegmentedControl*>(subview(*root, 7));
    ASSERT_NE(segments, nullptr);
    EXPECT_EQ(segments->numberOfSegments(), 3);
    EXPECT_EQ(segments->titleForSegment(2), "Three");
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);  // kept, though the segments come after it
    auto* spinner = dynamic_cast<ActivityIndicatorView*>(subview(*root, 8));
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->style(), ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_FALSE(spinner->hidesWhenStopped());
    EXPECT_FALSE(spinner->isHidden());
    auto* back = dynamic_cast<Button*>(subview(*root, 9));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->buttonType(), ButtonType::BackArrow);
    EXPECT_EQ(back->title(), "Back");

    auto* scroller = dynamic_cast<ScrollView*>(subview(*root, 10));
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->contentSize(), (Size{300, 60}));
    EXPECT_TRUE(scroller->isPagingEnabled());
    EXPECT_FALSE(scroller->bounces());
    EXPECT_FALSE(scroller->isScrollEnabled());
    EXPECT_FALSE(scroller->showsHorizontalScrollIndicator());
    EXPECT_FALSE(scroller->showsVerticalScrollIndicator());
    // Scrolling is switched off in the file, but code can still move the offset. The pixel check
    // at (50, 160) needs the content moved by these 100 points.
    scroller->setContentOffset({100, 0});  // the green page
    auto* table = dynamic_cast<TableView*>(subview(*root, 11));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->style(), TableViewStyle::Grouped);
    EXPECT_EQ(table->rowHeight(), 50);
    EXPECT_EQ(table->sectionHeaderHeight(), 15);  // kept, though the style comes after it
    EXPECT_EQ(table->sectionFooterHeight(), 5);

    auto cell = std::dynamic_pointer_cast<TableViewCell>(objects[1]);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "everything");
    EXPECT_EQ(cell->selectionStyle(), TableViewCellSelectionStyle::None);
    EXPECT_EQ(cell->accessoryType(), TableViewCellAccessoryType::Checkmark);
    // The file's subviews of a cell go into its content view, behind the label the cell makes for
    // itself, hence index 1 below.
    ASSERT_EQ(cell->contentView().subviews().size(), 2u);  // its text label, then the file's
    View* row = cell->contentView().subviews()[1].get();
    // Taken before the cell is resized, so the check below compares a change and does not depend
    // on the label's width in the file.
    const double width = row->frame().width();
    // Narrowed by 180 points, the cell narrows its label alike.
    cell->setFrame(Rect(0, 0, 300, 50));
    // Nothing is rendered before the check, so pending layout has to be run by hand.
    cell->layoutIfNeeded();
    // A label with a flexible width and fixed margins takes up the whole change. If its
    // autoresizing mask were lost in loading, the width would stay as it was.
    EXPECT_EQ(row->frame().width(), width - 180);

    // A plain controller serves as the host, because the root was loaded without one and the
    // driver shows controllers.
    auto screen = std::make_shared<ViewController>();
    screen->setView(root);
    driver.show(screen);
    Bitmap b = driver.render();
    const Px white{255, 255, 255, 255}, green{0, 255, 0, 255};
    EXPECT_EQ(b.pixel(20, 20), white);                     // the hidden red box
    // Blue at alpha 0.5 over white leaves red and green at 255 * 0.5 = 127.5, hence a comparison
    // with tolerance.
    EXPECT_TRUE(near(b.pixel(70, 20), Px{128, 128, 255, 255}));  // half a blue box over white
    EXPECT_TRUE(near(b.pixel(110, 10), Px{255, 128, 128, 255}));  // half red, inside the clipping box
    EXPECT_EQ(b.pixel(130, 30), white);                    // and cut off outside it
    EXPECT_EQ(b.pixel(170, 10), green);
    // The expected value equals blue at 40 percent over white: 255 * 0.6 = 153 for red and green,
    // while blue stays 255.
    EXPECT_TRUE(near(b.pixel(252, 62), Px{153, 153, 255, 255}));  // the button's background picture, lighter: disabled
    EXPECT_EQ(b.pixel(50, 160), green);  // the scroll view's second page
    // Text has no pixel that is sure to be solid, so red pixels are counted over the caption's
    // area of 200 by 60 pixels, and a modest number is enough.
    int red = 0;
    for (int y = 60; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            Px p = b.pixel(x, y);
            // White fails on green and blue and the dark shadow fails on red, so what counts is
            // the text colour itself.
            if (p.red > 200 && p.green < 60 && p.blue < 60) ++red;
        }
    EXPECT_GT(red, 50) << "the caption's red text";
}

// The screen is the owner of the file and the panel is an object within it. Outlets are checked in
// both directions between the two, then real taps show which object each button's action reaches.
TEST(InterfaceFile, OutletsActionsAndTheHookConnectOwnerAndInnerObjects) {
    FixtureBundle bundle;
    registerTestPanel();
    TestDriver driver(Device::Idiom::Phone);
    auto screen = std::make_shared<TestScreen>();
    // Showing the screen makes it load its view and with it the file. Until then the panel outlet
    // is empty.
    driver.show(screen);

    auto panel = screen->panel.lock();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->superview(), screen->view().get());
    auto title = panel->title.lock();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Panel");
    EXPECT_EQ(panel->target.lock(), screen);
    // Exactly one call: the hook belongs to the end of loading and is not repeated when the view
    // appears.
    EXPECT_EQ(panel->awakes, 1);
    EXPECT_TRUE(panel->outletsAtAwake);

    driver.tap({50, 80});  // the panel's button, aimed at the panel
    EXPECT_EQ(panel->taps, 1);
    // Both counters are looked at after each tap, so an action sent to the wrong object is noticed
    // as well as one that got lost.
    EXPECT_EQ(screen->presses, 0);
    driver.tap({350, 30});  // the owner's button
    EXPECT_EQ(screen->presses, 1);
    EXPECT_EQ(panel->taps, 1);
}

// Loads the same file for an owner on the stack. No shared pointer to such an owner exists that
// the panel's weak target could hold, so the target stays empty, while the title, an object of the
// file itself, is connected as usual.
TEST(InterfaceFile, AnOwnerGivenByReferenceGetsItsOutletsButNoReferences) {
    FixtureBundle bundle;
    registerTestPanel();
    TestDriver driver(Device::Idiom::Phone);
    // Declared before the objects and so destroyed after them, because a button of the file calls
    // back into the owner through a raw pointer.
    Owner owner;
    auto objects = InterfaceFile::load("Connections", owner);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(owner.outlets["view"], objects[0]);
    auto panel = std::dynamic_pointer_cast<TestPanel>(owner.outlets["panel"]);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->title.lock());
    EXPECT_FALSE(panel->target.lock());
}

// Each row gives a device, a name and the tag of the root view expected. The plain name "Screen"
// leads to tag 2 on the pad and tag 1 on the phone, while a name that spells out its variant gives
// the same file on both. "Panel" and "Panel_en" find nothing, even though "Panel~ipad_en" can be
// loaded.
TEST(InterfaceFile, VariantsAreChosenLikePictures) {
    FixtureBundle bundle;
    struct Case {
        Device::Idiom idiom;
        const char* name;
        int tag;  // of the root view; 0: nothing loaded
    } cases[] = {
        {Device::Idiom::Pad, "Screen", 2},           {Device::Idiom::Phone, "Screen", 1},
        {Device::Idiom::Phone, "Screen~ipad", 2},    {Device::Idiom::Pad, "Panel~ipad_en", 3},
        {Device::Idiom::Phone, "Panel~ipad_en", 3},  {Device::Idiom::Pad, "Panel", 0},
        {Device::Idiom::Pad, "Panel_en", 0},
    };
    for (const auto& c : cases) {
        // Choosing a variant depends on the idiom alone, so the device is configured directly for
        // each row and no driver or window is made.
        Device::configure(c.idiom, 1);
        Owner owner;
        auto objects = InterfaceFile::load(c.name, owner);
        if (c.tag == 0) {
            EXPECT_TRUE(objects.empty()) << c.name;
            // Path lookup has to agree with loading: a name that yields no objects has an empty
            // path. The row ends here, as there is no root view to look at.
            EXPECT_EQ(InterfaceFile::pathForName(c.name), "") << c.name;
            continue;
        }
        ASSERT_EQ(objects.size(), 1u) << c.name;
        // A scoped enumeration does not print by itself, hence the cast in the message.
        EXPECT_EQ(objects[0]->tag(), c.tag) << c.name << " on " << int(c.idiom);
    }
}

// Covers a controller whose file exists and one whose file does not. The second must still end up
// with a usable view.
TEST(InterfaceFile, AControllerMadeWithANameLoadsItsViewFromTheFile) {
    FixtureBundle bundle;
    TestDriver driver(Device::Idiom::Pad);
    auto screen = std::make_shared<ViewController>("Screen");
    EXPECT_EQ(screen->interfaceFileName(), "Screen");
    // Tag 2 marks the pad's variant, so the controller's name goes through the same choice of
    // variant as a direct load.
    EXPECT_EQ(screen->view()->tag(), 2);
    EXPECT_EQ(screen->view()->viewController(), screen.get());

    // Capturing starts after the good case, so the lines checked below come from the missing file.
    Log::Capture log;
    auto missing = std::make_shared<ViewController>("Nowhere");
    ASSERT_TRUE(missing->view());
    // With no file to go by, the controller falls back to a view of the pad's full landscape size.
    EXPECT_EQ(missing->view()->frame(), Rect(0, 0, 1024, 768));
    // Two separate lines are expected: one about the file that was not found, one about the view
    // that did not come of it.
    EXPECT_TRUE(log.contains("Interface file \"Nowhere\": not found"));
    EXPECT_TRUE(log.contains("gave no view"));
}

// Each case holds one fault and expects one log line. A fault inside an object costs just the key,
// outlet or action concerned, so the object is still made and counted; a file that is refused,
// missing or unreadable gives no objects.
TEST(InterfaceFile, FaultsAreLoggedAndSkipped) {
    FixtureBundle bundle;
    registerTestPanel();
    TestDriver driver(Device::Idiom::Phone);
    test::TempDir dir;
    using Entries = std::initializer_list<std::pair<const std::string, Value>>;
    // A file of one object (and owner outlets).
    auto one = [](Entries object, Value ownerOutlets = Value()) {
        Value file = Value::dictionary({{"objects", Value::array({Value::dictionary(object)})}});
        if (!ownerOutlets.isNull()) file.set("ownerOutlets", ownerOutlets);
        return file;
    };
    // Builds a list with a single action aimed at the owner, so a case can vary the event or the
    // operation and keep the rest valid.
    auto action = [](const char* event, const char* operation) {
        return Value::array({Value::dictionary({{"event", event}, {"target", "owner"}, {"action", operation}})});
    };
    // Put into one file twice, it gives two objects with the same id. Both are expected to be
    // made, and the clash is just logged.
    const Value root = Value::dictionary({{"class", "View"}, {"id", "root"}});
    struct Case {
        const char* what;
        Value file;          // written to a file and loaded by path; null: `name` is loaded
        const char* name;    // a bundle name
        size_t objects;      // top-level objects made
        // Just a part of the line, because files loaded by path have a temporary folder in their
        // message.
        const char* logged;  // a fragment of the log line
    } cases[] = {
        {"missing file", Value(), "Missing", 0, "Interface file \"Missing\": not found"},
        {"parent folder", Value(), "../interfaces/Screen", 0, "\"../interfaces/Screen\": refused"},
        {"inner parent folder", Value(), "sub/../../Screen", 0, "refused"},
        {"absolute name", Value(), "/etc/passwd", 0, "\"/etc/passwd\": refused"},
        {"no objects", Value::dictionary({{"objects", "none"}}), nullptr, 0, "unreadable (no \"objects\" array)"},
        {"unknown class", one({{"class", "Gizmo"}, {"id", "g"}}), nullptr, 1,
         "unknown class \"Gizmo\" of \"g\"; made a plain view"},
        {"unknown key", one({{"class", "Label"}, {"colour", "#FFFFFF"}}), nullptr, 1,
         "unknown key \"colour\" of Label; skipped"},
        {"key of another class", one({{"class", "View"}, {"text", "x"}}), nullptr, 1, "unknown key \"text\" of View"},
        {"wrong value type", one({{"class", "View"}, {"alpha", "half"}}), nullptr, 1,
         "\"alpha\" of View has the wrong form"},
        {"bad colour", one({{"class", "View"}, {"backgroundColor", "#12345"}}), nullptr, 1,
         "\"backgroundColor\" of View has the wrong form"},
        {"bad frame", one({{"class", "View"}, {"frame", "{{1, 2}, {3}}"}}), nullptr, 1,
         "\"frame\" of View is not a rectangle"},
        {"unknown outlet", one({{"class", "View"}, {"id", "root"}}, Value::dictionary({{"window", "root"}})),
         nullptr, 1, "unknown outlet \"window\" of the owner; skipped"},
        {"outlet of a plain view",
         one({{"class", "View"}, {"id", "root"}, {"outlets", Value::dictionary({{"x", "root"}})}}),
         nullptr, 1, "unknown outlet \"x\" of View \"root\""},
        {"outlet to nothing", one({{"class", "View"}, {"id", "root"}}, Value::dictionary({{"view", "nothing"}})),
         nullptr, 1, "outlet \"view\" of the owner names no object"},
        {"unknown action", one({{"class", "Button"}, {"actions", action("touchUpInside", "fly:")}}), nullptr, 1,
         "unknown action \"fly:\" of Button at \"owner\""},
        {"unknown event", one({{"class", "Button"}, {"actions", action("shake", "pressed:")}}), nullptr, 1,
         "unknown event \"shake\" of Button"},
        {"action of a plain view", one({{"class", "View"}, {"actions", Value::array()}}), nullptr, 1,
         "the actions of View are skipped: not a control"},
        {"reserved id", one({{"class", "View"}, {"id", "owner"}}), nullptr, 1, "the id \"owner\" names the owner"},
        {"id twice", Value::dictionary({{"objects", Value::array({root, root})}}), nullptr, 2,
         "the id \"root\" is used twice"},
    };
    for (const auto& c : cases) {
        // A new capture and a new owner for each case, so a line logged by an earlier one cannot
        // satisfy this one.
        Log::Capture log;
        auto owner = std::make_shared<Owner>();
        InterfaceFile::Objects objects;
        // The name decides which way is taken: when it is set, the case's file value is not looked
        // at.
        if (c.name) {
            objects = InterfaceFile::load(c.name, owner);
        } else {
            // The case's description doubles as the file name, so it has to be unique and must not
            // contain a slash.
            const std::string path = dir.file(std::string(c.what) + ".plist");
            ASSERT_TRUE(PropertyList::writeFile(path, c.file));
            objects = InterfaceFile::loadFile(path, owner);
        }
        EXPECT_EQ(objects.size(), c.objects) << c.what;
        // On failure the last line logged is printed; the check for an empty log is needed because
        // back() on an empty list is undefined.
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << (log.lines().empty() ? "" : log.lines().back());
    }

    // A file that is no property list, and a wrong value keeps the class's default.
    Log::Capture log;
    auto owner = std::make_shared<Owner>();
    EXPECT_TRUE(InterfaceFile::loadFile(kData + "/broken.png", owner).empty());
    EXPECT_TRUE(log.contains("/broken.png\": unreadable"));
    const std::string path = dir.file("defaults.plist");
    // Three known keys with values of the wrong kind: text for a number, a fraction for a count
    // and a number for a text.
    const Value wrong = one({{"class", "Label"}, {"alpha", "half"}, {"numberOfLines", 1.5}, {"text", 3}});
    ASSERT_TRUE(PropertyList::writeFile(path, wrong));
    auto objects = InterfaceFile::loadFile(path, owner);
    ASSERT_EQ(objects.size(), 1u);
    auto* label = dynamic_cast<Label*>(objects[0].get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->alpha(), 1.0);
    EXPECT_EQ(label->numberOfLines(), 1);
    EXPECT_EQ(label->text(), "");
}
