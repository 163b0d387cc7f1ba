// The screens' bundle resources are there as the screens look them up: every picture on a tablet, a
// phone and a phone at scale 2, at the size the screen places it at; the book's button atlases and
// layouts agreeing with each other and with their pages; the sounds playable and of their kind; the
// about pages complete with what the about screen copies beside them; the credits' texts in both
// languages. The look-up rules are the screens' own, so a renamed, missing or resized file fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "BundleFilesTestSupport.h"
#include "CardsTestSupport.h"
#include "core/cards/ImageHelpers.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Unicode.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

using namespace platform;
using namespace bundle_files;
using cards_test::DeviceScope;
using ui::Image;

namespace {

struct DeviceCase {
    const char* label;
    Device::Idiom idiom;
    double scale;
};
const DeviceCase kTablet{"tablet", Device::Idiom::Pad, 1};
const DeviceCase kTablet2x{"tablet at scale 2", Device::Idiom::Pad, 2};
const DeviceCase kPhone{"phone", Device::Idiom::Phone, 1};
const DeviceCase kPhone2x{"phone at scale 2", Device::Idiom::Phone, 2};

struct Pixels {
    int width = 0, height = 0;
    bool operator==(const Pixels&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Pixels& p) { return out << p.width << "x" << p.height; }

// How a screen names a picture.
enum class ReadAs {
    Named,        // by base name: the named look-up picks the device's and scale's file
    PhoneNamed,   // the same, on phones only (a tablet asks for another name)
    Suffixed,     // "…%@.png" with "@2x" on a tablet or a scale-2 screen, then read as it stands
    TabletExact,  // a name with "~" or "@2x", read as it stands on tablets
    PhoneExact,   // the same on phones
};

// `tablet` and `phone` are the sizes in points at which the screens place the picture; for the exact
// names they are the pixel sizes of the file, which a screen draws into its own frame.
struct PictureRow {
    std::string name;
    ReadAs readAs;
    Pixels tablet, phone;
};

std::vector<PictureRow> pictureRows() {
    std::vector<PictureRow> rows;
    auto add = [&](std::vector<std::string> names, ReadAs readAs, Pixels tablet, Pixels phone) {
        for (auto& name : names) rows.push_back({name, readAs, tablet, phone});
    };
    const ReadAs named = ReadAs::Named;
    // Full-screen backgrounds.
    add({"backgrounds/background1.png", "backgrounds/background2.png", "backgrounds/background3.png",
         "backgrounds/background4.png", "tableBg"},
        named, {1024, 768}, {480, 320});
    add({"tableBg~ipad.png"}, ReadAs::TabletExact, {1024, 768}, {});
    // Card viewing.
    add({"forward_arrow.png", "back_arrow.png"}, named, {44, 44}, {44, 44});
    add({"mic_on.png", "stop_on.png", "play_on.png", "clean_on.png"}, named, {36, 36}, {36, 36});
    add({"back~ipad.png", "settings~ipad.png", "ulitka~ipad.png", "sound~ipad.png"}, ReadAs::TabletExact, {98, 77}, {});
    // Memory games: the card backs fill the cards, up to twice 114x112 and 140x100 points on a tablet.
    add({"animal_background"}, ReadAs::PhoneNamed, {}, {114, 112});
    add({"animal_background@2x.png"}, ReadAs::TabletExact, {228, 224}, {});
    add({"letter-background"}, ReadAs::PhoneNamed, {}, {140, 100});
    add({"letter-background@2x.png"}, ReadAs::TabletExact, {280, 200}, {});
    add({"restart_button"}, named, {98, 78}, {48, 39});
    add({"bar"}, named, {170, 80}, {100, 44});
    add({"victory_clock", "victory_star_icon", "victory/bonus_time", "victory/total", "victory/record"}, named,
        {50, 50}, {24, 24});
    add({"victory/panel"}, named, {520, 420}, {260, 210});
    add({"victory/title"}, named, {200, 90}, {100, 45});
    // Main menu, carousel and settings.
    add({"main_menu/logo.png", "main_menu/logo_eng.png"}, named, {680, 280}, {318, 131});
    add({"main_menu/start.png", "main_menu/start-eng.png"}, named, {300, 110}, {150, 55});
    add({"main_menu/settings.png"}, named, {121, 121}, {57, 57});
    add({"main_menu/back.png", "main_menu/back"}, named, {151, 121}, {71, 57});
    add({"SetBackflip-ru", "SetBackflip-en", "sorvani-icon", "sorvani_icon_3", "sorvani_icon_4",
         "sorvani-icon_back", "sorvani_icon_3_back", "sorvani_icon_4_back"},
        named, {452, 452}, {200, 200});
    add({"animals/shopImageen~ipad.png", "animals/shopImagephoto~ipad.png"}, ReadAs::TabletExact, {452, 452}, {});
    add({"animals/shopImageen~iphone.png", "animals/shopImagephoto~iphone.png"}, ReadAs::PhoneExact, {}, {200, 200});
    add({"animation/ball.png"}, named, {80, 80}, {40, 40});
    add({"animation/balloon.png"}, named, {120, 170}, {60, 85});
    add({"animation/rocket.png"}, named, {100, 150}, {50, 75});
    add({"animation/cloud.png"}, named, {50, 50}, {50, 50});
    // The raccoon's top edge lies 181 / 91 points above its centre; the yacht's 275 / 138 beside it.
    add({"animation/coon.png"}, named, {250, 362}, {126, 182});
    add({"animation/yacht.png"}, named, {550, 370}, {276, 178});
    add({"main_menu/top_button", "main_menu/middle_button", "main_menu/bottom_button"}, ReadAs::PhoneNamed, {},
        {60, 40});
    add({"main_menu/top_button@2x", "main_menu/middle_button@2x", "main_menu/bottom_button@2x"},
        ReadAs::TabletExact, {120, 80}, {});
    add({"flag0.png", "flag1.png", "flag2.png"}, named, {48, 32}, {48, 32});
    add({"popup_button/popup_button%@.png"}, ReadAs::Suffixed, {100, 100}, {50, 50});
    add({"popup_button/popup_background_3%@.png"}, ReadAs::Suffixed, {180, 360}, {90, 180});
    add({"main_menu/facebook%@.png", "main_menu/vkontakte%@.png", "main_menu/twitter%@.png"}, ReadAs::Suffixed,
        {140, 52}, {70, 26});
    add({"shop/page_indicator_checked%@.png", "shop/page_indicator_unchecked%@.png"}, ReadAs::Suffixed, {12, 12},
        {6, 6});
    add({"5stars%@.png"}, ReadAs::Suffixed, {200, 40}, {100, 20});
    // Information screens: the about page's logo source and the link buttons' halves.
    add({"logo_rus~ipad.png", "logo_eng~ipad.png"}, ReadAs::TabletExact, {640, 260}, {});
    add({"logo_rus.png", "logo_eng.png"}, ReadAs::PhoneExact, {}, {320, 130});
    add({"about_button_left_edge", "about_button_left_stop", "about_button_right_edge", "about_button_right_stop"},
        named, {30, 50}, {30, 50});
    add({"cell_segment_left", "cell_segment_center", "cell_segment_right", "cell_segment_left_hi",
         "cell_segment_center_hi", "cell_segment_right_hi"},
        named, {30, 44}, {30, 44});
    add({"developers/avatar_bg", "developers/avatar"}, named, {44, 44}, {44, 44});
    return rows;
}

bool readsOn(ReadAs readAs, const Device& device) {
    switch (readAs) {
        case ReadAs::PhoneNamed:
        case ReadAs::PhoneExact: return !device.isTablet();
        case ReadAs::TabletExact: return device.isTablet();
        default: return true;
    }
}

// The picture as the screen loads it on the current device, and the size it shows it at (points for
// the named look-up, pixels over the display scale for "%@" names, pixels for exact names).
struct Loaded {
    std::shared_ptr<Image> image;
    Pixels shown;
};

Loaded load(const PictureRow& row) {
    const Device& device = Device::current();
    Loaded out;
    switch (row.readAs) {
        case ReadAs::Named:
        case ReadAs::PhoneNamed:
            out.image = ImageHelpers::imageWithResourceName(row.name);
            if (out.image) out.shown = {int(out.image->size().width), int(out.image->size().height)};
            break;
        case ReadAs::Suffixed: {
            std::string name = row.name;
            bool doubled = device.isTablet() || device.scale() == 2;
            name.replace(name.find("%@"), 2, doubled ? "@2x" : "");
            out.image = Image::named(name);
            if (out.image)
                out.shown = {int(out.image->pixelWidth() / device.scale()), int(out.image->pixelHeight() / device.scale())};
            break;
        }
        case ReadAs::TabletExact:
        case ReadAs::PhoneExact:
            out.image = Image::named(row.name);
            if (out.image) out.shown = {out.image->pixelWidth(), out.image->pixelHeight()};
            break;
    }
    return out;
}

TEST(ScreenResources, EveryPictureResolvesOnEachDeviceAtItsPlacedSize) {
    for (const DeviceCase& d : {kTablet, kPhone, kPhone2x}) {
        DeviceScope scope(d.idiom, d.scale);
        const Device& device = Device::current();
        for (const PictureRow& row : pictureRows()) {
            if (!readsOn(row.readAs, device)) continue;
            SCOPED_TRACE(row.name + " on a " + d.label);
            Loaded loaded = load(row);
            if (!loaded.image) {
                ADD_FAILURE() << "no picture";
                continue;
            }
            EXPECT_EQ(loaded.shown, device.isTablet() ? row.tablet : row.phone);
            // A scale-2 phone gets a picture drawn for its pixels, not one blown up.
            if (d.scale == 2 && (row.readAs == ReadAs::Named || row.readAs == ReadAs::PhoneNamed)) {
                EXPECT_EQ(loaded.image->scale(), 2);
                EXPECT_EQ((Pixels{loaded.image->pixelWidth(), loaded.image->pixelHeight()}),
                          (Pixels{2 * row.phone.width, 2 * row.phone.height}));
            }
        }
    }
}

// ---------------------------------------------------------------- the book's buttons

// The atlas list a device reads: every tablet the "~ipad" list, a phone "~iphone" or "@2x~iphone".
std::string atlasListName(const std::string& resource) {
    const Device& device = Device::current();
    if (device.isTablet() && device.scale() == 2) return resource + "~ipad";
    return resource + (device.scale() > 1 ? "@2x" : "") + (device.isTablet() ? "~ipad" : "~iphone");
}

std::string layoutListName(const std::string& resource) {
    return resource + "Layout" + (Device::current().isTablet() ? "~ipad" : "~iphone");
}

Value readList(const std::string& name) {
    std::string path = Bundle::pathForResource(name, "plist");
    EXPECT_FALSE(path.empty()) << name << ".plist is missing";
    std::string error;
    auto list = PropertyList::readFile(path, &error);
    EXPECT_TRUE(path.empty() || list) << name << ": " << error;
    return list.value_or(Value());
}

bool isPowerOfTwo(double n) { return n >= 1 && std::floor(n) == n && (int(n) & (int(n) - 1)) == 0; }

struct Book {
    std::string resource;
    std::set<std::string> operations;  // those of the screen that owns the book
    std::vector<DeviceCase> devices;
};

// One device's atlas and layout, checked against each other and against the page.
void checkBook(const Book& book) {
    const Device& device = Device::current();
    Value atlas = readList(atlasListName(book.resource));
    ui::Size size = ui::sizeFromString(atlas["metadata"]["size"].asString());
    ASSERT_GT(size.width, 0) << "no metadata size";
    EXPECT_TRUE(isPowerOfTwo(size.width) && isPowerOfTwo(size.height)) << size.width << "x" << size.height;
    // The list's size is that of the picture the same device reads.
    auto picture = ImageHelpers::imageWithResourceName(book.resource);
    ASSERT_TRUE(picture) << "no atlas picture";
    EXPECT_EQ((Pixels{picture->pixelWidth(), picture->pixelHeight()}), (Pixels{int(size.width), int(size.height)}));

    const Dictionary& frames = atlas["frames"].asDictionary();
    ASSERT_FALSE(frames.empty());
    for (const auto& [name, frame] : frames) {
        ui::Rect r = ui::rectFromString(frame["frame"].asString());
        EXPECT_FALSE(r.isEmpty()) << name;
        EXPECT_TRUE(r.x() >= 0 && r.y() >= 0 && r.maxX() <= size.width && r.maxY() <= size.height)
            << name << " lies outside the atlas";
    }

    Value layout = readList(layoutListName(book.resource));
    ASSERT_FALSE(layout.asArray().empty());
    const double w = device.screenWidth(), h = device.screenHeight();
    for (const Value& entry : layout.asArray()) {
        SCOPED_TRACE(entry.describe());
        EXPECT_TRUE(entry["id"].isInteger());
        EXPECT_TRUE(entry["opacity"].isNumber() && entry["opacity"].asReal() == 1) << "a hidden button";
        EXPECT_TRUE(book.operations.count(entry["action"].asString())) << "not an operation of the screen";
        for (auto [orientation, pageW, pageH] : {std::tuple{"landscape", w, h}, {"portrait", h, w}}) {
            std::string key = orientation;
            const Value& frame = frames.count(entry["frameName-" + key].asString() + "00.png")
                                     ? frames.at(entry["frameName-" + key].asString() + "00.png")
                                     : Value();
            ASSERT_TRUE(frame.isDictionary()) << "no atlas frame for the " << key << " button";
            // The sprite has a pixel for every pixel the button covers on screen.
            ui::Rect sprite = ui::rectFromString(frame["frame"].asString());
            ui::Rect place = ui::rectFromString(entry["frame-" + key].asString());
            EXPECT_GE(sprite.width(), place.width() * device.scale());
            // y is the bottom edge: the book draws the button from the page height minus y upward.
            EXPECT_TRUE(place.x() >= 0 && place.maxX() <= pageW && place.y() - place.height() >= 0 && place.y() <= pageH)
                << "the " << key << " frame leaves the " << pageW << "x" << pageH << " page";
        }
    }
}

const Book kCardBook{"EMEAGLButtons", {"goNext:", "goPrev:", "playSound:", "quit:"}, {kTablet, kTablet2x, kPhone, kPhone2x}};
// The OpenGL alphabet table runs on phones only.
const Book kTableBook{"EAGLTableButtons",
                      {"goNext:", "goPrev:", "switchTapAction:", "playAnimalName:", "goSettings:", "goBack:"},
                      {kPhone, kPhone2x}};

TEST(ScreenResources, ButtonAtlasesFitTheirPicturesAndLayoutsFitTheirPages) {
    for (const Book& book : {kCardBook, kTableBook}) {
        for (const DeviceCase& d : book.devices) {
            SCOPED_TRACE(book.resource + " on a " + d.label);
            DeviceScope scope(d.idiom, d.scale);
            checkBook(book);
        }
    }
}

TEST(ScreenResources, AlphabetTableShowsBothTapActionButtonsInOnePlace) {
    DeviceScope scope(kPhone.idiom, kPhone.scale);
    Value layout = readList(layoutListName(kTableBook.resource));
    std::vector<const Value*> tapButtons;
    for (int id : {3, 4}) {
        for (const Value& entry : layout.asArray())
            if (entry["id"].asInt() == id) tapButtons.push_back(&entry);
    }
    // The table hides one of the two by its id, so both start visible.
    ASSERT_EQ(tapButtons.size(), 2u);
    for (const Value* entry : tapButtons) {
        EXPECT_EQ((*entry)["action"].asString(), "switchTapAction:");
        EXPECT_EQ((*entry)["opacity"].asReal(), 1);
        EXPECT_EQ((*entry)["frame-landscape"].asString(), (*tapButtons[0])["frame-landscape"].asString());
    }
    EXPECT_NE((*tapButtons[0])["frameName-landscape"].asString(), (*tapButtons[1])["frameName-landscape"].asString());
}

// ---------------------------------------------------------------- sounds

double peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int most = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) most = std::max(most, std::abs(int(samples[i])));
    return most / 32768.0;
}

CafFile playableSound(const std::string& name, double minSeconds, double maxSeconds) {
    SCOPED_TRACE(name);
    std::string path = Bundle::pathForResource(name);
    CafFile caf = readCaf(path.empty() ? Bundle::path() + "/" + name : path);
    EXPECT_TRUE(caf.error.empty()) << caf.error;
    EXPECT_EQ(caf.rate, 22050);
    EXPECT_EQ(caf.channels, 1u);
    audio::AudioError error;
    auto player = audio::AudioPlayer::create(path, &error);
    EXPECT_TRUE(player) << error.description;
    if (player) {
        EXPECT_GE(player->duration(), minSeconds);
        EXPECT_LE(player->duration(), maxSeconds);
    }
    return caf;
}

TEST(ScreenResources, GameSoundsAreShortAndTheMissesQuieter) {
    for (int n = 1; n <= 4; ++n) {
        CafFile open = playableSound("sounds/opencard" + std::to_string(n) + ".caf", 0.05, 0.25);
        CafFile fail = playableSound("sounds/fail" + std::to_string(n) + ".caf", 0.1, 0.6);
        EXPECT_LT(peak(fail.samples, 0, fail.samples.size()), peak(open.samples, 0, open.samples.size())) << n;
    }
    playableSound("sounds/victory.caf", 1, 2);
}

TEST(ScreenResources, MenuTuneLoopsFromSilenceToSilence) {
    CafFile tune = playableSound("sounds/theme.caf", 20, 60);
    ASSERT_FALSE(tune.samples.empty());
    const size_t edge = size_t(tune.rate * 0.01);
    const size_t n = tune.samples.size();
    // Near silence at both ends, so 201 plays in a row join without a click.
    EXPECT_LT(peak(tune.samples, 0, edge), 0.01);
    EXPECT_LT(peak(tune.samples, n - edge, n), 0.01);
    // Soft, but heard.
    double loudest = peak(tune.samples, 0, n);
    EXPECT_GT(loudest, 0.3);
    EXPECT_LT(loudest, 0.6);
}

// ---------------------------------------------------------------- about pages and credits

std::string bundleText(const std::string& name) {
    std::string path = Bundle::pathForResource(name);
    EXPECT_FALSE(path.empty()) << name << " is missing";
    return path.empty() ? "" : FileUtil::readFile(path).value_or("");
}

// Every file name a page or style sheet refers to: src and href attributes, and CSS url()s.
std::set<std::string> references(const std::string& text) {
    std::set<std::string> names;
    static const std::regex attribute(R"re(\b(?:src|href)\s*=\s*["']([^"']*)["'])re", std::regex::icase);
    static const std::regex url(R"re(url\(\s*["']?([^"')]*)["']?\s*\))re", std::regex::icase);
    for (const std::regex* re : {&attribute, &url})
        for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it) names.insert((*it)[1]);
    return names;
}

TEST(ScreenResources, AboutPagesNameOnlyTheFilesCopiedBesideThem) {
    struct Page {
        std::string file, logo, logoSource;
    };
    // The screen copies the language's logo, the style sheet and the font into the page's folder.
    for (const Page& page : {Page{"about~iphone.html", "logo.png", "logo_rus"},
                             Page{"about~iphone_eng.html", "logo_eng.png", "logo_eng"}}) {
        SCOPED_TRACE(page.file);
        std::string html = bundleText(page.file);
        ASSERT_FALSE(html.empty());
        EXPECT_TRUE(Unicode::isValidUTF8(html));
        std::string lowered = Unicode::toLower(html);
        EXPECT_EQ(lowered.find("<script"), std::string::npos);
        EXPECT_EQ(lowered.find("itms-apps"), std::string::npos);
        std::set<std::string> names = references(html);
        EXPECT_EQ(names, (std::set<std::string>{page.logo, "landscape.css"}));
        EXPECT_FALSE(Bundle::pathForResource(page.logoSource, "png").empty());
        EXPECT_FALSE(Bundle::pathForResource(page.logoSource + "~ipad", "png").empty());
    }
    EXPECT_EQ(references(bundleText("landscape.css")), std::set<std::string>{"PTS55F.ttf"});
    std::string font = bundleText("PTS55F.ttf");
    EXPECT_EQ(font.compare(0, 4, std::string("\0\1\0\0", 4)), 0) << "PTS55F.ttf is no TrueType font";
    // Its licence travels with it.
    EXPECT_NE(bundleText("PTS55F-LICENSE.txt").find("ParaType"), std::string::npos);
}

TEST(ScreenResources, DevelopersListTextsExistInBothLanguages) {
    std::string error;
    auto list = PropertyList::readFile(Bundle::path() + "/developers_list.plist", &error);
    ASSERT_TRUE(list) << error;
    auto strings = PropertyList::readFile(Bundle::pathForResource("strings", "plist"), &error);
    ASSERT_TRUE(strings) << error;
    ASSERT_FALSE(list->asArray().empty());
    for (const Value& entry : list->asArray()) {
        SCOPED_TRACE(entry.describe());
        EXPECT_TRUE(entry["name"].isString() && entry["rank"].isString());
        EXPECT_TRUE(!entry.contains("subname") || entry["subname"].isString());
        for (const char* key : {"name", "rank", "link"}) {
            if (!entry.contains(key)) continue;
            const Value& texts = (*strings)[entry[key].asString()];
            for (const char* language : {"rus", "eng"})
                EXPECT_FALSE(texts[language].asString().empty()) << entry[key].asString() << " has no " << language;
        }
        // The screen puts "http://" before the link's text.
        if (entry.contains("link"))
            EXPECT_EQ((*strings)[entry["link"].asString()]["eng"].asString().find("://"), std::string::npos);
    }
}

}  // namespace
