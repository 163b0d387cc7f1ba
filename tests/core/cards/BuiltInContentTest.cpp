// The built-in content is consistent: the bundle's catalogue names the two built-in sets, their
// archives unpack safely and hold every file their cards need, and the bundle holds the letter and
// card resources that the screens take from it. The file rules are applied here as the card model
// applies them, so a renamed or missing file shows up before any screen looks for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "BundleFilesTestSupport.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Unicode.h"
#include "platform/foundation/ZipExtractor.h"
#include "platform/testing/TestSupport.h"

using namespace platform;
using namespace bundle_files;

namespace {

const std::vector<std::string> kRussian = {"А", "Б", "В", "Г", "Д", "Е", "Ё", "Ж", "З", "И", "Й",
                                           "К", "Л", "М", "Н", "О", "П", "Р", "С", "Т", "У", "Ф",
                                           "Х", "Ц", "Ч", "Ш", "Щ", "Ъ", "Ы", "Ь", "Э", "Ю", "Я"};
const std::vector<std::string> kEnglish = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                           "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                           "S", "T", "U", "V", "W", "X", "Y", "Z"};

struct BuiltInSet {
    std::string id;
    std::string archive;
    std::string language;
    const std::vector<std::string>& alphabet;
    std::string placeholder;  // the tile's built-in cover, by set identifier
};
const BuiltInSet kSets[] = {{"0", "animals.zip", "ru", kRussian, "animals/shopImage"},
                            {"1", "english.zip", "en", kEnglish, "animals/shopImageny"}};

// The memory games deal picture cards from the first 15 cards of a deck.
constexpr size_t kGamePictureCards = 15;

uint32_t le16(const std::string& s, size_t at) { return uint8_t(s[at]) | uint32_t(uint8_t(s[at + 1])) << 8; }
uint32_t le32(const std::string& s, size_t at) { return le16(s, at) | le16(s, at + 2) << 16; }

// Covers a frame of w x h points at scale 1 without upscaling, in that shape (within a pixel).
::testing::AssertionResult coversFrame(const std::string& path, uint32_t w, uint32_t h) {
    PixelSize s = pngSize(path);
    if (s.width == 0) return ::testing::AssertionFailure() << path << " is missing or no PNG";
    if (s.width < w || s.height < h)
        return ::testing::AssertionFailure() << path << " is " << s.width << "x" << s.height
                                             << ", smaller than " << w << "x" << h;
    double scaledHeight = double(s.width) * h / w;
    if (scaledHeight < s.height - 1.0 || scaledHeight > s.height + 1.0)
        return ::testing::AssertionFailure() << path << " is " << s.width << "x" << s.height
                                             << ", not in the shape of " << w << "x" << h;
    return ::testing::AssertionSuccess();
}

// A CAF file of 16-bit integer linear PCM with at least a tenth of a second of sound.
::testing::AssertionResult isSpokenCaf(const std::string& path) {
    CafFile caf = readCaf(path);
    if (!caf.error.empty()) return ::testing::AssertionFailure() << caf.error;
    if (caf.rate < 8000 || caf.seconds() < 0.1) return ::testing::AssertionFailure() << path << " holds too little sound";
    // And the application's player reads it.
    audio::AudioError error;
    auto player = audio::AudioPlayer::create(path, &error);
    if (!player || player->duration() < 0.1)
        return ::testing::AssertionFailure() << path << " does not play: " << error.description;
    return ::testing::AssertionSuccess();
}

// Entry names of a zip archive and whether each is flagged as UTF-8, from its central directory.
struct ZipName {
    std::string name;
    bool utf8 = false;
};
std::vector<ZipName> zipNames(const std::string& path) {
    std::vector<ZipName> names;
    auto bytes = FileUtil::readFile(path);
    if (!bytes || bytes->size() < 22) return names;
    const std::string& b = *bytes;
    size_t eocd = b.rfind(std::string("PK\x05\x06", 4));
    if (eocd == std::string::npos || eocd + 22 > b.size()) return names;
    size_t count = le16(b, eocd + 10);
    size_t at = le32(b, eocd + 16);
    for (size_t i = 0; i < count && at + 46 <= b.size() && b.compare(at, 4, "PK\x01\x02") == 0; ++i) {
        size_t nameLength = le16(b, at + 28), extra = le16(b, at + 30), comment = le16(b, at + 32);
        names.push_back({b.substr(at + 46, nameLength), (le16(b, at + 8) & 0x800) != 0});
        at += 46 + nameLength + extra + comment;
    }
    return names;
}

bool isNFC(const std::string& s) { return Unicode::isValidUTF8(s) && Unicode::toNFC(s) == s; }
bool isAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

Value catalogue() {
    std::string path = Bundle::pathForResource("sets.plist");
    EXPECT_FALSE(path.empty()) << "the bundle has no sets.plist";
    std::string error;
    auto list = PropertyList::readFile(path, &error);
    EXPECT_TRUE(list) << error;
    return list.value_or(Value());
}

const Value& entryFor(const Value& list, const std::string& id) {
    for (const Value& entry : list.asArray())
        if (entry["id"].asString() == id) return entry;
    static const Value none;
    return none;
}

std::string lower(const std::string& letter) { return Unicode::toLower(letter); }

}  // namespace

TEST(BuiltInContent, CatalogueDescribesBothSetsInTheTypesTheCatalogueReads) {
    Value list = catalogue();
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(list.size(), 2u);
    for (const BuiltInSet& set : kSets) {
        SCOPED_TRACE("set " + set.id);
        const Value& entry = entryFor(list, set.id);
        ASSERT_TRUE(entry.isDictionary());
        EXPECT_TRUE(entry["name"].isString() && !entry["name"].asString().empty());
        EXPECT_TRUE(entry["description"].isString());
        EXPECT_TRUE(entry["downloaded"].isBool() && entry["downloaded"].asBool());
        EXPECT_EQ(entry["language"].asString(), set.language);
        // The screens turn only between the landscape orientations.
        EXPECT_TRUE(entry["supportsLandscape"].isBool() && entry["supportsLandscape"].asBool());
        EXPECT_TRUE(entry["supportsPortrait"].isBool());
        EXPECT_TRUE(entry["isFullscreen"].isBool() && !entry["isFullscreen"].asBool());
        EXPECT_FALSE(entry.contains("notAvailable"));

        const Value& cards = entry["cards"];
        ASSERT_TRUE(cards.isArray());
        ASSERT_EQ(cards.size(), set.alphabet.size());
        std::set<std::string> ids, images;
        for (size_t i = 0; i < cards.size(); ++i) {
            const Value& card = cards.at(i);
            SCOPED_TRACE("card " + card.describe());
            // One card per letter, in alphabet order.
            EXPECT_EQ(card["letter"].asString(), set.alphabet[i]);
            for (const char* key : {"id", "name", "image", "soundEntity"}) {
                EXPECT_TRUE(card[key].isString() && !card[key].asString().empty()) << key;
                EXPECT_TRUE(isNFC(card[key].asString())) << key;
            }
            EXPECT_TRUE(ids.insert(card["id"].asString()).second) << "repeated id";
            EXPECT_TRUE(images.insert(card["image"].asString()).second) << "repeated image";
            EXPECT_NE(Unicode::foldCase(card["name"].asString()).find(Unicode::foldCase(set.alphabet[i])),
                      std::string::npos)
                << "the word lacks its letter";
            // Every card says its word, so the games may deal any of them as a picture card.
            EXPECT_TRUE(card["noEntity"].isInteger() && card["noEntity"].asInt() == 0);
            EXPECT_TRUE(card["cantShare"].isInteger());

            const Value& c = card["copyright"];
            ASSERT_TRUE(c.isDictionary());
            for (const char* key : {"sourceURL", "authorName", "authorURL"})
                EXPECT_TRUE(c[key].isString() && !c[key].asString().empty()) << key;
            EXPECT_EQ(c["sourceURL"].asString().rfind("https://", 0), 0u);
            EXPECT_TRUE(c["attribution"].isBool() && c["attribution"].asBool());
            EXPECT_TRUE(c["shareAlike"].isBool() && c["shareAlike"].asBool());
        }
        EXPECT_GE(cards.size(), kGamePictureCards);
    }
}

TEST(BuiltInContent, ArchivesUnpackSafelyWithEveryFileTheirCardsNeed) {
    Value list = catalogue();
    test::TempDir caches;
    for (const BuiltInSet& set : kSets) {
        SCOPED_TRACE(set.archive);
        std::string archive = Bundle::pathForResource(set.archive);
        ASSERT_FALSE(archive.empty()) << "missing from the bundle";

        // Names as stored, since the extractor would hide a name that is not NFC.
        auto names = zipNames(archive);
        ASSERT_FALSE(names.empty());
        size_t files = 0;
        for (const ZipName& n : names) {
            EXPECT_TRUE(isNFC(n.name)) << n.name;
            EXPECT_TRUE(n.utf8 || isAscii(n.name)) << n.name << " is not flagged as UTF-8";
            bool folderEntry = n.name.back() == '/';
            files += folderEntry ? 0 : 1;
            std::string plain = folderEntry ? n.name.substr(0, n.name.size() - 1) : n.name;
            EXPECT_EQ(ZipExtractor::safeEntryPath(n.name), plain) << n.name;
        }

        std::string folder = caches.file("set" + set.id);
        auto result = ZipExtractor::extract(archive, folder);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_TRUE(result.refused.empty());
        EXPECT_EQ(result.filesWritten, files);

        std::set<std::string> expected;
        auto need = [&](const std::string& relative) {
            expected.insert(relative);
            return folder + "/" + relative;
        };
        // The tile's cover, per device class and scale.
        EXPECT_TRUE(coversFrame(need("shopImage~ipad.png"), 452, 452));
        EXPECT_TRUE(coversFrame(need("shopImage~iphone.png"), 200, 200));
        EXPECT_TRUE(coversFrame(need("shopImage@2x~iphone.png"), 400, 400));

        for (const Value& card : entryFor(list, set.id)["cards"].asArray()) {
            std::string image = card["image"].asString();
            SCOPED_TRACE(image);
            // The card viewers' framed picture: 720x540 points on a tablet, 360x270 on a phone.
            EXPECT_TRUE(coversFrame(need(image + "~ipad.png"), 720, 540));
            EXPECT_TRUE(coversFrame(need(image + ".png"), 360, 270));
            // The best pictures for sharing, at least as large as what the device shows.
            EXPECT_TRUE(coversFrame(need("png8-images/" + image + "_g.png"), 720, 540));
            EXPECT_TRUE(coversFrame(need("iphone-images/" + image + "_g.png"), 360, 270));
            EXPECT_TRUE(isSpokenCaf(need(card["soundEntity"].asString())));
        }

        std::vector<std::string> strays;
        FileUtil::walk(folder, [&](const std::string& relative, bool isDirectory) {
            if (!isDirectory && !expected.count(relative)) strays.push_back(relative);
            return true;
        });
        EXPECT_TRUE(strays.empty()) << strays.size() << " files no card needs, such as "
                                    << (strays.empty() ? "" : strays.front());
    }
}

TEST(BuiltInContent, BundleHoldsTheLetterAndCardResourcesOfBothAlphabets) {
    Value list = catalogue();
    auto bundled = [](const std::string& relative) {
        std::string path = Bundle::pathForResource(relative);
        return path.empty() ? Bundle::path() + "/" + relative : path;
    };
    for (const BuiltInSet& set : kSets) {
        SCOPED_TRACE("set " + set.id);
        for (const std::string& letter : set.alphabet) {
            SCOPED_TRACE(letter);
            // The games' letter card is 140x100 points, up to twice that on a tablet.
            EXPECT_TRUE(coversFrame(bundled("letters-images/" + lower(letter) + ".png"), 280, 200));
            EXPECT_TRUE(isSpokenCaf(bundled("sounds/" + lower(letter) + ".caf")));
            EXPECT_TRUE(isSpokenCaf(bundled("sounds/" + lower(letter) + "_short.caf")));
        }
        for (const Value& card : entryFor(list, set.id)["cards"].asArray()) {
            std::string image = card["image"].asString();
            SCOPED_TRACE(image);
            EXPECT_GT(pngSize(bundled(image + ".png")).width, 0u);
            EXPECT_GT(pngSize(bundled(image + "@2x.png")).width, 0u);
            // The games' picture card is 114x112 points, up to twice that on a tablet; either game
            // language may be asked for whichever deck a game deals from.
            for (const char* appendix : {"", "-en"}) {
                EXPECT_TRUE(coversFrame(bundled("game" + image + appendix + ".png"), 228, 224));
                EXPECT_TRUE(isSpokenCaf(bundled(image + appendix + ".caf")));
            }
        }
        EXPECT_TRUE(coversFrame(bundled(set.placeholder + "~ipad.png"), 452, 452));
        EXPECT_TRUE(coversFrame(bundled(set.placeholder + "~iphone.png"), 200, 200));
        EXPECT_TRUE(coversFrame(bundled(set.placeholder + "@2x~iphone.png"), 400, 400));
    }
    // The alphabet tables' owl button.
    EXPECT_TRUE(isSpokenCaf(bundled("sounds/филин.caf")));
    EXPECT_TRUE(isSpokenCaf(bundled("sounds/owl.caf")));
}
