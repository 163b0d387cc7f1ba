/*
 * Exercises single cards: building one from a dictionary, refusing entries whose names could leave
 * their folder, and deriving picture and sound paths. Those paths depend on the device class, on
 * settings and on the set a card belongs to, so the path tests open a temporary home, build a set
 * with makeSet and take the card from it. Scope objects switch the device until their block ends.
 * Language, play type and short letter go through the shared SettingsManager, where a selected
 * value stays until it is set again, so the order of the steps within a test matters.
 */
#include <gtest/gtest.h>

#include "CatalogueTestSupport.h"
#include "core/catalogue/CatalogueName.h"
#include "core/settings/SettingsManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ZipExtractor.h"
#include "platform/testing/TestSupport.h"

using namespace cards_test;
using platform::Device;
using platform::Value;

// An identifier is the stricter of the two forms: in this table whatever passes as an identifier
// also passes as a file, while a slash or a space, as in "a/b" and "a b", passes only as a file.
// Both forms refuse empty text, "..", a leading slash, a backslash, a doubled slash and an
// embedded NUL.
TEST(CatalogueName, RefusesNamesThatLeaveTheirFolder) {
    struct Case {
        std::string name;
        bool identifier, file;
    };
    // The last row gives its length, 3, because a string built from the bare literal would end at
    // the NUL and leave just "a".
    const Case cases[] = {
        {"12", true, true},        {"12-tmp", true, true},     {"ёж_2", true, true},
        {"", false, false},        {"..", false, false},       {"../x", false, false},
        {"/etc/passwd", false, false}, {"a/b", false, true},   {"a/../b", false, false},
        {"a\\b", false, false},    {"a//b", false, false},     {"a b", false, true},
        {"png8-images/cat", false, true}, {std::string("a\0b", 3), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CatalogueName::isValidIdentifier(c.name), c.identifier) << c.name;
        EXPECT_EQ(CatalogueName::isValidRelativeFile(c.name), c.file) << c.name;
    }
}

TEST(Card, ReadsItsCatalogueEntry) {
    // Flags arrive in mixed forms, the texts "YES" and "1" and the number 0, and each must come
    // out as a plain boolean. There is no key for a download, and needsDownload is then false.
    Value entry = Value::dictionary({{"id", "12"},
                                     {"letter", "A"},
                                     {"name", "Cat"},
                                     {"ipad_url", "http://pad"},
                                     {"iphone_url", "http://phone"},
                                     {"image", "cat"},
                                     {"soundEntity", "sounds/cat.caf"},
                                     {"hasCustomSound", "YES"},
                                     {"noEntity", "1"},
                                     {"cantShare", 0},
                                     {"copyright", Value::dictionary()}});
    auto card = Card::initWithDictionary(entry);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->cardId(), "12");
    EXPECT_EQ(card->cardLetter(), "A");
    EXPECT_EQ(card->cardName(), "Cat");
    EXPECT_EQ(card->cardImageFile(), "cat");
    EXPECT_EQ(card->basePathAudioFileNameEntity(), "sounds/cat.caf");
    EXPECT_TRUE(card->hasCustomAudio());
    EXPECT_TRUE(card->noEntity());
    EXPECT_FALSE(card->cantShare());
    EXPECT_FALSE(card->needsDownload());
    EXPECT_FALSE(card->copyright());  // an empty record is no record
    {
        // The scope lives until the closing brace, so the same card is asked for its address on a
        // tablet first and on a phone afterwards. The address is chosen at each call, not when the
        // card is built.
        auto t = tablet();
        EXPECT_EQ(card->cardURL(), "http://pad");
    }
    auto p = phone();
    EXPECT_EQ(card->cardURL(), "http://phone");
    // Compared from ">:" onward, so the text before that mark is free to differ.
    EXPECT_EQ(card->description().substr(card->description().find(">:")), ">: A, Cat.");
}

TEST(Card, RefusesHostileOrMalformedEntries) {
    // The capture has to exist before the entries are read, or their log lines would be missed.
    platform::Log::Capture log;
    // The last five rows put a path into the identifier, the letter, the picture and twice into
    // the sound. The final one begins inside the folder and still climbs out: "x/../../y" comes to
    // "../y".
    const Value refused[] = {
        Value("not a dictionary"),
        Value::dictionary({{"letter", "A"}}),  // no identifier
        Value::dictionary({{"id", 12}}),       // identifier of the wrong type
        cardEntry("../../x", "A", "Cat"),
        cardEntry("1", "a/..", "Cat"),
        cardEntry("1", "A", "Cat", "../../../etc/passwd"),
        cardEntry("1", "A", "Cat", "cat", "/etc/passwd"),
        cardEntry("1", "A", "Cat", "cat", "x/../../y"),
    };
    for (const auto& entry : refused) EXPECT_FALSE(Card::initWithDictionary(entry)) << entry.describe();
    EXPECT_TRUE(log.contains("card entry refused"));

    // A value of the wrong type is left out; the card stays.
    auto card = Card::initWithDictionary(Value::dictionary({{"id", "1"}, {"letter", "A"}, {"name", 5}}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->cardName(), "");
    EXPECT_TRUE(log.contains("\"name\" is a"));
}

TEST(Card, PicturePathsFollowTheDeviceClass) {
    platform::test::TempHome home;
    // The card is taken from a set because the set's identifier, 7, names the folder "set7" in
    // which its pictures are looked for.
    auto set = makeSet("7", {cardEntry("12", "A", "Cat", "cat")});
    auto card = set->cards().front();
    std::string folder = platform::Paths::caches() + "/set7/";
    std::string bundle = platform::Paths::bundle() + "/";
    struct Case {
        Device::Idiom idiom;
        double scale;
        std::string best, full;
        std::vector<std::string> animal;
    };
    // On a tablet the scale changes nothing. On a phone it changes just the animal picture, where
    // scale 2 puts the "@2x" file ahead of the plain one. The animal lists are compared in order,
    // so the order of the candidates counts as well.
    const Case cases[] = {
        {Device::Idiom::Pad, 1, "png8-images/cat_g.png", "cat~ipad.png", {"cat@2x.png", "cat.png"}},
        {Device::Idiom::Pad, 2, "png8-images/cat_g.png", "cat~ipad.png", {"cat@2x.png", "cat.png"}},
        {Device::Idiom::Phone, 1, "iphone-images/cat_g.png", "cat.png", {"cat.png"}},
        {Device::Idiom::Phone, 2, "iphone-images/cat_g.png", "cat.png", {"cat@2x.png", "cat.png"}},
    };
    for (const auto& c : cases) {
        DeviceScope device(c.idiom, c.scale);
        // Packs both values into one number for the failure message: the units digit is the scale
        // and the rest is the idiom's enum value.
        SCOPED_TRACE(int(c.idiom) * 10 + int(c.scale));
        EXPECT_EQ(card->letterImageName(), "letters-images/a.png");
        EXPECT_EQ(card->bestQualityImagePath(), folder + c.best);
        EXPECT_EQ(card->cardImagePathForOrientation(3), folder + c.full);
        // The smallest picture is the phone's file on a tablet too, so the expected name is the
        // same for all four rows.
        EXPECT_EQ(card->smallestImagePath(), folder + "iphone-images/cat_g.png");
        std::vector<std::string> animal;
        for (const auto& name : c.animal) animal.push_back(bundle + name);
        EXPECT_EQ(card->animalImagePaths(), animal);
    }

    auto gameLanguage = SettingsManager::manager().valueListSettingForKey(settingGameLanguage);
    // Index 1 adds "-en" before the extension and index 0 adds nothing, giving "gamecat-en.png"
    // and "gamecat.png".
    gameLanguage->selectValueAtIndex(1);
    EXPECT_EQ(card->puzzleImagePath(), bundle + "gamecat-en.png");
    EXPECT_EQ(card->gameSoundPath(), bundle + "cat-en.caf");
    // Going back to index 0 also matters further down, where appendix() without an argument has to
    // be empty although another game's language is then at index 1.
    gameLanguage->selectValueAtIndex(0);
    EXPECT_EQ(card->puzzleImagePath(), bundle + "gamecat.png");
    // The triples and quads games name their own language settings.
    SettingsManager::manager().valueListSettingForKey(settingGameLanguage3)->selectValueAtIndex(1);
    EXPECT_EQ(card->appendix(settingGameLanguage3), "-en");
    EXPECT_EQ(card->puzzleImagePath(settingGameLanguage3), bundle + "gamecat-en.png");
    EXPECT_EQ(card->gameSoundPath(settingGameLanguage3), bundle + "cat-en.caf");
    EXPECT_EQ(card->gameSoundPath(settingGameLanguage4), bundle + "cat.caf");
    EXPECT_EQ(card->appendix(), "");

    // Without a set there is no set folder.
    auto loose = Card::initWithDictionary(cardEntry("1", "Б", "Бобр", "bobr"));
    EXPECT_EQ(loose->cardImagePathForOrientation(3), "");
    // The letter is lowered beyond ASCII, "Б" to "б", and its picture has a name that needs no
    // set.
    EXPECT_EQ(loose->letterImageName(), "letters-images/б.png");
    EXPECT_EQ(loose->customAudioFileName(), "");
}

TEST(Card, SoundPathsFollowPlayTypeEntityRecordingAndShortLetter) {
    platform::test::TempHome home;
    auto set = makeSet("7", {cardEntry("12", "B", "Bear", "bear", "words/bear.caf")});
    auto card = set->cards().front();
    const std::string bundle = platform::Paths::bundle() + "/";
    const std::string letter = bundle + "sounds/b.caf", shortLetter = bundle + "sounds/b_short.caf";
    const std::string word = platform::Paths::caches() + "/set7/words/bear.caf";
    const std::string custom = platform::Paths::caches() + "/custom_7_12.caf";
    auto& settings = SettingsManager::manager();
    auto playType = settings.valueListSettingForKey(settingPlayType);
    auto shortSetting = settings.boolSwitchSettingForKey(settingShortLetter);

    // The last field is the expected value of the out parameter: true when the word is to follow
    // the letter, which takes play type 0, a card with a word and no recording in use.
    struct Case {
        int playType;  // 0 letterAndSound, 1 letter, 2 sound
        bool noEntity, recorded, useCustom, shortOn;
        std::string expected;
        bool second;
    };
    // A recording is returned when it exists and is asked for. Otherwise play type 2 gives the
    // word, and the remaining cases give the letter, in its short form when that setting is on.
    // For example {0, false, false, true, true} asks for a recording that does not exist, so it
    // gets "b_short.caf" with the word to follow.
    const Case cases[] = {
        {0, false, false, true, false, letter, true},
        {0, true, false, true, false, letter, false},
        {1, false, false, true, false, letter, false},
        {2, false, false, true, false, word, false},
        {2, true, false, true, false, letter, false},  // no word of its own: the letter stands in
        {0, false, true, true, false, custom, false},
        {2, false, true, false, false, word, false},   // not asked for the recording
        {1, false, false, true, true, shortLetter, false},
        {0, false, false, true, true, shortLetter, true},
        {2, true, false, true, true, shortLetter, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.playType << c.noEntity << c.recorded << c.useCustom << c.shortOn);
        shortSetting->setValue(c.shortOn);
        playType->selectValueAtIndex(c.playType);
        card->setNoEntity(c.noEntity);
        card->setHasCustomAudio(c.recorded);
        // Starts at the opposite of the expected value, so a call that never wrote it would fail
        // the check below.
        bool second = !c.second, isCustom = false;
        EXPECT_EQ(card->soundPathForPlay(c.useCustom, &second, &isCustom), c.expected);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(isCustom, c.expected == custom);
    }
    // With the setting off, shortLetterPath still names the short file: the setting steers
    // soundPathForPlay, not this path.
    shortSetting->setValue(false);
    EXPECT_EQ(card->shortLetterPath(), shortLetter);
    // The last row left the card marked as having no word, so the mark is cleared before the
    // word's path is read.
    card->setNoEntity(false);
    // An unknown part gives an empty path, and the out parameter may be null.
    EXPECT_EQ(card->soundPathForPart("sideways", nullptr), "");
    EXPECT_EQ(card->audioFileNameEntity(), word);
    // The name joins the set's identifier and the card's, 7 and 12, so cards with equal
    // identifiers in different sets keep separate recordings.
    EXPECT_EQ(card->customAudioFileName(), "custom_7_12.caf");
}

TEST(Card, ComparesLettersWithoutCase) {
    auto a = Card::initWithDictionary(cardEntry("1", "ж", "x"));
    auto b = Card::initWithDictionary(cardEntry("2", "Ж", "y"));
    auto c = Card::initWithDictionary(cardEntry("3", "З", "z"));
    // Identifiers and names differ here, so a result of 0 shows that the letter alone decides. The
    // other two results are compared as exactly -1 and 1, not just by sign.
    EXPECT_EQ(a->compareByLetter(*b), 0);
    EXPECT_EQ(a->compareByLetter(*c), -1);
    EXPECT_EQ(c->compareByLetter(*a), 1);
}

TEST(Card, PicturesOfTheBuiltInSetLoadForEveryDeviceClass) {
    platform::test::TempHome home;
    // The pictures are unpacked into the folder of set 0 before any is loaded, since set pictures
    // are read from caches and the temporary home has none of its own.
    ASSERT_TRUE(platform::ZipExtractor::extract(platform::Paths::bundle() + "/animals.zip", home.caches() + "/set0").ok());
    auto deck = CardSetsManager::manager().getDefaultCards();
    auto card = deck->firstCardForLetter("Б");
    ASSERT_TRUE(card);
    for (auto idiom : {Device::Idiom::Pad, Device::Idiom::Phone}) {
        DeviceScope device(idiom, 1);
        EXPECT_TRUE(card->bestQualityImage());
        EXPECT_TRUE(card->cardImageForOrientation(3));
        EXPECT_TRUE(card->smallestImage());
        EXPECT_TRUE(card->PuzzleImage());
    }
    auto letter = card->letterImage();
    // Holding this pointer keeps the first image alive across clearCache. Its address therefore
    // cannot be reused, and a different pointer afterwards proves a second load.
    auto animal = card->animalImage();
    ASSERT_TRUE(letter && animal);
    EXPECT_EQ(card->animalImage(), animal);  // kept
    deck->clearCache();
    EXPECT_NE(card->animalImage(), animal);  // read again
    EXPECT_TRUE(waitForCatalogue());

    // A card whose files are missing gives no pictures, and keeps trying.
    auto set = makeSet("44", {cardEntry("1", "Ы", "ы", "nothing")});
    auto lost = set->cards()[0];
    // The three pointers are joined with "or", so a single picture that loads is enough to fail
    // the check.
    EXPECT_FALSE(lost->cardImageForOrientation(3) || lost->bestQualityImage() || lost->animalImage());
}
