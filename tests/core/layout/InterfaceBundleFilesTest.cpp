#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "core/touch/TouchInterfaceClasses.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Names are complete, with "~ipad" before "_en", so each variant is opened by its own name and not
// chosen by device or language.
const std::vector<std::string> kFiles = {
    "CardsController",  "RecordCell",        "VictoryLabel",    "VictoryLabel_en",
    "VictoryLabel~ipad", "VictoryLabel~ipad_en", "BoolSettingCell", "DeveloperCell",
    "FeedbackController", "FeedbackController~ipad", "VKAuthController"};

// The classes the files may name: the platform's, core's, and those the screens' libraries
// register with the loader themselves.
const std::set<std::string> kClasses = {
    "View", "ImageView", "Label", "Button", "Switch", "SegmentedControl", "ActivityIndicatorView",
    "TextField", "TextView", "WebView", "SwipeRecognizingView", "RecordCell", "VictoryLabel",
    "BoolSettingCell", "DeveloperCell"};

// One file's objects by id.
struct File {
    // Keeps its default value when the file can't be read; the first test's check that "objects"
    // is an array reports that case.
    Value root;
    std::map<std::string, Value> objects;

    // Parses the plist without the loader, so no views are made and no class needs registering.
    explicit File(const std::string& name) {
        auto path = Bundle::pathForResource("interfaces/" + name + ".plist");
        auto parsed = PropertyList::readFile(path);
        if (!parsed) return;
        root = *parsed;
        for (const auto& o : root["objects"].asArray()) index(o);
    }
    // Walks the tree depth first, so a nested subview is found by id as directly as a top-level
    // object. An object without a string id gets no entry, but its children are still visited. If
    // two objects share an id, the one visited later replaces the other.
    void index(const Value& object) {
        if (object["id"].isString()) objects[object["id"].asString()] = object;
        for (const auto& child : object["subviews"].asArray()) index(child);
    }
    // The object an outlet of the owner, or of the object `of`, names.
    Value outlet(const std::string& name, const Value* of = nullptr) const {
        // Without `of` the name is looked up among the file's ownerOutlets, otherwise among that
        // object's own outlets. The distinction matters for VictoryLabel, where "victoryLabel" is
        // the whole panel for the owner but an ImageView for the panel.
        const Value& outlets = of ? (*of)["outlets"] : root["ownerOutlets"];
        auto it = objects.find(outlets[name].asString());
        // An id that no object has gives an empty Value, which the action check relies on to move
        // from the owner's outlets to the holder's.
        return it == objects.end() ? Value() : it->second;
    }
};

struct Outlet {
    std::string name, cls;
};
struct Action {
    std::string source;  // an outlet of the owner or of the holder
    std::string event, target, operation;  // target: "owner" or "holder"
};
// One row describes every file in `files`, so device and language variants must share the same
// outlets, classes and actions.
struct FileExpectation {
    std::vector<std::string> files;
    // Each listed outlet must resolve to an object of the given class; further outlets in the file
    // are not compared.
    std::vector<Outlet> owner;
    std::string holder;  // the owner's outlet whose object has outlets of its own
    std::vector<Outlet> held;
    std::vector<Action> actions;
    std::vector<Outlet> ownerReferences;  // objects whose named outlet is the owner: {outlet, class}
    // Empty for files that are not table cells, which skips the checks of both the identifier and
    // the selection style.
    std::string reuseIdentifier;
};

// Rows are filled by position, in the field order of FileExpectation, so a field inserted in the
// middle shifts all that follow. In the RecordCell row, the owner's "cell" outlet names the
// holder, "playButton" is then looked up in that cell's outlets, and its action must target the
// cell's id with "play:".
const std::vector<FileExpectation>& expectations() {
    static const std::vector<FileExpectation> s = {
        {{"CardsController"},
         {{"view", "View"}, {"cardImage", "ImageView"}, {"nextButton", "Button"}, {"prevButton", "Button"},
          {"backButton", "Button"}},
         "",
         {},
         {{"prevButton", "touchUpInside", "owner", "goPrev:"},
          {"nextButton", "touchUpInside", "owner", "goNext:"},
          {"backButton", "touchUpInside", "owner", "quit:"}},
         {{"target", "SwipeRecognizingView"}},
         ""},
        {{"RecordCell"},
         {{"cell", "RecordCell"}},
         "cell",
         {{"cardName", "Label"}, {"recordButton", "Button"}, {"playButton", "Button"}, {"cleanButton", "Button"},
          {"recordButtonPlace", "View"}, {"playButtonPlace", "View"}, {"cleanButtonPlace", "View"}},
         {{"recordButton", "touchUpInside", "holder", "record:"},
          {"playButton", "touchUpInside", "holder", "play:"},
          {"cleanButton", "touchUpInside", "holder", "clean:"}},
         {},
         "recordCell"},
        {{"VictoryLabel", "VictoryLabel_en", "VictoryLabel~ipad", "VictoryLabel~ipad_en"},
         {{"victoryLabel", "VictoryLabel"}},
         "victoryLabel",
         {{"background", "ImageView"}, {"victoryLabel", "ImageView"}, {"clockIcon", "ImageView"},
          {"bonusTimeIcon", "ImageView"}, {"bonusAimIcon", "ImageView"}, {"delimeter", "View"},
          {"summaryIcon", "ImageView"}, {"recordIcon", "ImageView"}, {"timeLabel", "Label"},
          {"timeBonusLabel", "Label"}, {"aimBonusLabel", "Label"}, {"summaryLabel", "Label"}, {"time", "Label"},
          {"timeBonus", "Label"}, {"aimBonus", "Label"}, {"totalBonus", "Label"}, {"record", "Label"},
          {"topLabel", "Label"}, {"recordLabel", "Label"}},
         {},
         {},
         ""},
        {{"BoolSettingCell"},
         {{"cell", "BoolSettingCell"}},
         "cell",
         {{"label", "Label"}, {"switcher", "Switch"}},
         {{"switcher", "valueChanged", "holder", "switchSetting"}},
         {},
         "boolSettingCell"},
        {{"DeveloperCell"},
         {{"cell", "DeveloperCell"}},
         "cell",
         {{"avatarBackground", "ImageView"}, {"avatar", "ImageView"}, {"name", "Label"}, {"nick", "Label"}},
         {},
         {},
         "DeveloperCell"},
        {{"FeedbackController", "FeedbackController~ipad"},
         {{"view", "View"}, {"background", "ImageView"}, {"emailLabel", "Label"}, {"emailFieldContainer", "View"},
          {"emailField", "TextField"}, {"nameLabel", "Label"}, {"nameFieldContainer", "View"},
          {"nameField", "TextField"}, {"inputLabel", "Label"}, {"textView", "TextView"},
          {"problemType", "SegmentedControl"}, {"sendButton", "Button"},
          {"activityIndicator", "ActivityIndicatorView"}},
         "",
         {},
         {{"sendButton", "touchUpInside", "owner", "sendFeedback:"}},
         {{"delegate", "TextView"}},
         ""},
        {{"VKAuthController"},
         {{"view", "View"}, {"mainWebView", "WebView"}},
         "",
         {},
         {},
         {{"delegate", "WebView"}},
         ""},
    };
    return s;
}

// Searches at any depth below the parent; the parent itself does not count.
bool holdsSubview(const Value& parent, const std::string& id) {
    for (const auto& child : parent["subviews"].asArray())
        if (child["id"].asString() == id || holdsSubview(child, id)) return true;
    return false;
}

// Stands in for the classes that this program does not link: takes every outlet and operation,
// and the keys the files give them.
template <class Base>
struct StandIn : Base, InterfaceConnectable {
    bool setOutlet(const std::string&, const Reference&) override { return true; }
    bool connectAction(Control&, const std::string&, unsigned) override { return true; }
};

// The owner is handed to the loader and not created from a file, so it needs only the connection
// interface and no view base.
struct AnyOwner : InterfaceConnectable {
    bool setOutlet(const std::string&, const Reference&) override { return true; }
    bool connectAction(Control&, const std::string&, unsigned) override { return true; }
};

}  // namespace

// Takes the rows one by one and resolves each expected name in the parsed file, so a failure names
// the file through SCOPED_TRACE and the outlet through its message.
TEST(InterfaceBundleFiles, EachFileNamesKnownClassesAndTheOutletsItsScreenReads) {
    std::set<std::string> checked;
    for (const auto& expected : expectations()) {
        for (const auto& name : expected.files) {
            SCOPED_TRACE(name);
            checked.insert(name);
            File file(name);
            // A failed ASSERT leaves the whole test, so the files after this one are not examined
            // in that run.
            ASSERT_TRUE(file.root["objects"].isArray());
            ASSERT_FALSE(file.root["objects"].empty());
            // Covers nested objects too, since the map is flat, but only those with an id.
            for (const auto& [id, object] : file.objects) EXPECT_TRUE(kClasses.count(object["class"].asString())) << id;

            for (const auto& o : expected.owner) EXPECT_EQ(file.outlet(o.name)["class"].asString(), o.cls) << o.name;
            // Rows without a holder also have no held outlets, so the empty Value is not searched
            // for any.
            const Value holder = expected.holder.empty() ? Value() : file.outlet(expected.holder);
            for (const auto& o : expected.held) {
                const Value target = file.outlet(o.name, &holder);
                EXPECT_EQ(target["class"].asString(), o.cls) << o.name;
                // Resolving the id is not enough: the object must also sit in the holder's subview
                // tree, or it would be connected without being shown in it.
                EXPECT_TRUE(holdsSubview(holder, target["id"].asString())) << o.name << " lies inside its holder";
            }
            for (const auto& a : expected.actions) {
                Value source = file.outlet(a.source);
                // The owner's outlets come first: "nextButton" is found there, while
                // "recordButton" of RecordCell is found only in the cell's outlets.
                if (source.isNull()) source = file.outlet(a.source, &holder);
                // A file writes the owner as the plain word "owner", but any other target by its
                // object id.
                const std::string target = a.target == "owner" ? "owner" : holder["id"].asString();
                const Value action =
                    Value::dictionary({{"event", a.event}, {"target", target}, {"action", a.operation}});
                // The whole array is compared, so a second action on the same control or an extra
                // key in the entry fails as well.
                EXPECT_EQ(source["actions"], Value::array({action})) << a.source;
            }
            for (const auto& r : expected.ownerReferences) {
                // These references point from an object to the owner, which has no entry in the
                // map, so they are found by scanning for the class and the outlet's value. Exactly
                // one object may match.
                int found = 0;
                for (const auto& [id, object] : file.objects)
                    if (object["class"].asString() == r.cls && object["outlets"][r.name].asString() == "owner") ++found;
                EXPECT_EQ(found, 1) << r.cls << " " << r.name;
            }
            if (!expected.reuseIdentifier.empty()) {
                EXPECT_EQ(holder["reuseIdentifier"].asString(), expected.reuseIdentifier);
                EXPECT_EQ(holder["selectionStyle"].asString(), "none");
            }
        }
    }
    // Set equality works both ways: it catches a file in kFiles without a row and a row for a file
    // outside kFiles.
    EXPECT_EQ(checked, std::set<std::string>(kFiles.begin(), kFiles.end()));
}

// The iPad panel is twice the phone's in each direction, 520 by 420 against 260 by 210, while the
// language changes the captions and leaves the frame alone.
TEST(InterfaceBundleFiles, SizesAndCaptionsFollowDeviceAndLanguage) {
    struct Panel {
        const char* file;
        const char* frame;
        const char* top;
        const char* time;
    } panels[] = {
        {"VictoryLabel", "{{0, 0}, {260, 210}}", "Молодец!", "Время"},
        {"VictoryLabel_en", "{{0, 0}, {260, 210}}", "Well done!", "Time"},
        {"VictoryLabel~ipad", "{{0, 0}, {520, 420}}", "Молодец!", "Время"},
        {"VictoryLabel~ipad_en", "{{0, 0}, {520, 420}}", "Well done!", "Time"},
    };
    for (const auto& p : panels) {
        File file(p.file);
        const Value panel = file.outlet("victoryLabel");
        EXPECT_EQ(panel["frame"].asString(), p.frame) << p.file;
        EXPECT_EQ(file.outlet("topLabel", &panel)["text"].asString(), p.top) << p.file;
        EXPECT_EQ(file.outlet("timeLabel", &panel)["text"].asString(), p.time) << p.file;
        // The value labels must be blank in the file, so that no placeholder text shows before a
        // result is set.
        for (const char* value : {"time", "timeBonus", "aimBonus", "totalBonus", "record"}) {
            EXPECT_EQ(file.outlet(value, &panel)["text"].asString(), "") << p.file << " " << value;
            EXPECT_EQ(file.outlet(value, &panel)["textAlignment"].asString(), "right") << p.file << " " << value;
        }
    }
    // A frame that can't be read becomes a default Rect, so the size comparison fails instead of
    // an empty optional being dereferenced.
    auto size = [](const Value& object) { return InterfaceFile::readRect(object["frame"]).value_or(Rect()).size; };
    EXPECT_EQ(size(File("RecordCell").outlet("cell")), (Size{480, 50}));
    EXPECT_EQ(size(File("BoolSettingCell").outlet("cell")), (Size{480, 44}));
    File feedback("FeedbackController");
    EXPECT_EQ(size(feedback.outlet("view")), (Size{480, 288}));
    // Compared as text, so the spacing inside the braces counts too.
    EXPECT_EQ(feedback.outlet("textView")["frame"].asString(), "{{20, 145}, {440, 38}}");
    EXPECT_EQ(feedback.outlet("background")["image"].asString(), "tableBg");
    EXPECT_EQ(feedback.outlet("problemType")["segments"].size(), 3u);
    EXPECT_EQ(File("FeedbackController~ipad").outlet("problemType")["segments"].size(), 3u);
}

// The loader reads every key of every file and finds every picture; classes this program does not link
// stand in.
TEST(InterfaceBundleFiles, TheLoaderReadsEveryKeyWithoutComplaint) {
    TestDriver driver;
    TouchInterfaceClasses::registerAll();
    const std::set<std::string> cells = {"RecordCell", "BoolSettingCell", "DeveloperCell"};
    for (const auto& name : kClasses) {
        if (InterfaceFile::isRegistered(name)) continue;
        if (cells.count(name))
            InterfaceFile::registerClass<StandIn<TableViewCell>>(name);
        else
            InterfaceFile::registerClass<StandIn<View>>(name);
    }
    auto owner = std::make_shared<AnyOwner>();
    for (const auto& name : kFiles) {
        // A new capture for each file ties every logged line to the file being loaded.
        Log::Capture log;
        const std::string path = Bundle::pathForResource("interfaces/" + name + ".plist");
        EXPECT_FALSE(InterfaceFile::loadFile(path, owner).empty()) << name;
        // Any captured line counts as a failure, whatever it says, so loading these files has to
        // stay silent.
        for (const auto& line : log.lines()) ADD_FAILURE() << name << ": " << line;
    }
}

// Compares the sets of names first, then the contents of each file in kFiles.
TEST(InterfaceBundleFiles, TheBundleHoldsTheContentSourcesAsTheyAre) {
    // The two literals are joined at compile time, so the build must define AC_SOURCE_DIR as a
    // quoted string.
    const std::string sources = AC_SOURCE_DIR "/tools/content/interfaces";
    std::set<std::string> inBundle, inSources;
    // Every entry of the bundle's directory is counted, while the sources are filtered by
    // extension, so a stray file in the bundle breaks the equality. The iterator throws if the
    // directory does not exist, which also fails the test.
    for (const auto& e : std::filesystem::directory_iterator(Bundle::path() + "/interfaces"))
        inBundle.insert(e.path().filename().string());
    for (const auto& e : std::filesystem::directory_iterator(sources))
        if (e.path().extension() == ".plist") inSources.insert(e.path().filename().string());
    EXPECT_EQ(inBundle, inSources);
    for (const auto& name : kFiles) {
        const std::string file = name + ".plist";
        EXPECT_TRUE(inBundle.count(file)) << file;
        EXPECT_EQ(FileUtil::readFile(Bundle::path() + "/interfaces/" + file), FileUtil::readFile(sources + "/" + file))
            << file;
    }
}
