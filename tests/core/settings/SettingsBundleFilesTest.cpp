// The shipped settings list and string tables: the keys, kinds and value texts the rest of the
// application reads, and a text in both languages for everything the screens look up.
#include <gtest/gtest.h>

#include <set>

#include "core/settings/LanguageHandler.h"
#include "core/settings/SettingsManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/TestSupport.h"

using platform::Value;

namespace {

// A file that is absent or cannot be parsed gives a null value, so the tests fail at their own
// checks.
Value bundleList(const std::string& name) {
    return platform::PropertyList::readFile(platform::Bundle::pathForResource(name)).value_or(Value());
}

// Keeps the order of the entries, because the position of a text is the index that a setting
// stores.
std::vector<std::string> valueTexts(const ValueListSetting& s) {
    std::vector<std::string> out;
    for (const Value& v : s.valuesList()) out.push_back(v["value"].asString());
    return out;
}

}  // namespace

TEST(SettingsBundleFiles, EveryKeyLoadsCleanlyWithItsKind) {
    platform::test::TempHome home;
    platform::Log::Capture log;
    auto& manager = SettingsManager::manager();
    // Pairs each key with the kind of setting its readers ask for; a list read as a switch, or the
    // reverse, would not serve them.
    const std::pair<const char*, int> keys[] = {
        {settingTapAction, Setting::kValuesList},     {settingAutoPlay, Setting::kBoolSwitch},
        {settingSoundOn, Setting::kBoolSwitch},       {settingRandomCardOrder, Setting::kValuesList},
        {settingFlipAnimation, Setting::kValuesList}, {settingPlayType, Setting::kValuesList},
        {settingShortLetter, Setting::kBoolSwitch},   {settingKidMode, Setting::kBoolSwitch},
        {settingMagicSounds, Setting::kBoolSwitch},   {settingMusicOn, Setting::kBoolSwitch},
        {settingFinalLetter, Setting::kBoolSwitch},   {settingFinalLetter3, Setting::kBoolSwitch},
        {settingFinalLetter4, Setting::kBoolSwitch},  {settingCardType, Setting::kValuesList},
        {settingCardType3, Setting::kValuesList},     {settingCardType4, Setting::kValuesList},
        {settingAppLanguage, Setting::kValuesList},   {settingGameLanguage, Setting::kValuesList},
        {settingGameLanguage3, Setting::kValuesList}, {settingGameLanguage4, Setting::kValuesList},
    };
    // Together with the loop below this also rules out extra entries: the sizes agree and each
    // listed key is found.
    EXPECT_EQ(manager.settings().size(), std::size(keys));
    for (const auto& [key, type] : keys) {
        auto s = manager.settingForKey(key);
        ASSERT_TRUE(s) << key;
        EXPECT_EQ(s->type(), type) << key;
        EXPECT_TRUE(s->enabled()) << key;
    }
    // A position of 0 means that the line begins with "key ". Those lines are ordinary loading
    // output; any other line is a complaint about the shipped list.
    for (const auto& line : log.lines()) EXPECT_EQ(line.rfind("key ", 0), 0u) << line;
    EXPECT_EQ(manager.valueListSettingForKey(settingFlipAnimation)->valuesCount(), 2);
    EXPECT_EQ(manager.valueListSettingForKey(settingRandomCardOrder)->valuesCount(), 2);
    EXPECT_EQ(manager.valueListSettingForKey(settingTapAction)->valuesCount(), 2);
}

TEST(SettingsBundleFiles, ValueTextsAreWhatTheirReadersExpect) {
    platform::test::TempHome home;
    auto& manager = SettingsManager::manager();
    auto texts = [&](const char* key) { return valueTexts(*manager.valueListSettingForKey(key)); };

    // Each of the two viewer names has to occur exactly once, in any position, since the selected
    // text decides which viewer is meant.
    auto viewers = texts(settingFlipAnimation);
    EXPECT_EQ(std::count(viewers.begin(), viewers.end(), "CardsController"), 1);
    EXPECT_EQ(std::count_if(viewers.begin(), viewers.end(), [](auto& v) { return v == "EMEAGLCardsController"; }), 1);
    // The tap values have to come from this set, trailing colon included. The list may use fewer
    // of them, but not a text outside the set.
    const std::set<std::string> operations = {"goNext:", "goPrev:", "playSound:", "quit:"};
    for (const auto& op : texts(settingTapAction)) EXPECT_TRUE(operations.count(op)) << op;
    // The whole vector is compared, so the order is fixed as well: index 1 has to remain "letter"
    // for choices stored as an index to keep their meaning.
    EXPECT_EQ(texts(settingPlayType), (std::vector<std::string>{"letterAndSound", "letter", "sound"}));
    auto order = texts(settingRandomCardOrder);
    EXPECT_EQ(std::count(order.begin(), order.end(), "random"), 1);
    // For these lists the text equals the index, so a reader gets the same answer from either.
    for (const char* key : {settingCardType, settingCardType3, settingCardType4, settingGameLanguage,
                            settingGameLanguage3, settingGameLanguage4})
        EXPECT_EQ(texts(key), (std::vector<std::string>{"0", "1"})) << key;
    EXPECT_EQ(manager.valueListSettingForKey(settingAppLanguage)->valuesCount(), 2);
}

TEST(SettingsBundleFiles, ControlsNameExistingSettingsWithValuesTheyAccept) {
    platform::test::TempHome home;
    auto& manager = SettingsManager::manager();
    // Without this check the loop below would pass with nothing tested if the shipped list had
    // lost its controls.
    ASSERT_FALSE(manager.settingForKey(settingShortLetter)->controlledValues().empty());
    for (const auto& s : manager.settings()) {
        for (const Value& c : s->controlledValues()) {
            auto target = manager.settingForKey(c["key"].asString());
            ASSERT_TRUE(target) << s->key() << " controls " << c.describe();
            // A setting that controlled itself would call its own setter again while its controls
            // are being applied.
            EXPECT_NE(target, s);
            if (auto list = std::dynamic_pointer_cast<ValueListSetting>(target)) {
                // For a list the forced value is an index and has to lie below the number of
                // entries. For a switch it has to be a boolean; a number would not do.
                EXPECT_TRUE(c["controlledValue"].isInteger()) << c.describe();
                EXPECT_LT(c["controlledValue"].asInt(), list->valuesCount());
            } else {
                EXPECT_TRUE(c["controlledValue"].isBool()) << c.describe();
            }
            // The controlling value has to be of the controlling setting's own kind: a boolean for
            // a switch, something else for a list. Otherwise it could never equal the current
            // value.
            EXPECT_EQ(c["controlValue"].isBool(), s->type() == Setting::kBoolSwitch) << c.describe();
        }
    }
    // The start-up's re-application of the short-letter controls runs on the shipped list.
    manager.boolSwitchSettingForKey(settingShortLetter)->setValue(true);
    EXPECT_FALSE(manager.settingForKey(settingPlayType)->enabled());
    // Turning the switch off has to free the play type again; otherwise the user could no longer
    // change it.
    manager.boolSwitchSettingForKey(settingShortLetter)->setValue(false);
    EXPECT_TRUE(manager.settingForKey(settingPlayType)->enabled());
}

TEST(SettingsBundleFiles, StringTableHasBothLanguagesForSettingsAndCardScreens) {
    platform::test::TempHome home;
    Value table = bundleList("strings.plist");
    ASSERT_TRUE(table.isDictionary());
    // These are the texts looked up by fixed names. The loop below adds the ones derived from the
    // settings.
    std::vector<std::string> keys = {"BACK", "SETTINGS", "WARNING", "YES", "NO",
                                     "SOUNDS_RECORDS", "ERASE_ALL", "RESET_RECORDED_SOUNDS"};
    for (const auto& s : SettingsManager::manager().settings()) {
        keys.push_back(s->key());
        // A list setting needs a text for its key and one for each entry, built as key, "Value"
        // and index. With key K and two entries these are K, KValue0 and KValue1.
        if (auto list = std::dynamic_pointer_cast<ValueListSetting>(s))
            for (int i = 0; i < list->valuesCount(); ++i) keys.push_back(s->key() + "Value" + std::to_string(i));
    }
    for (const auto& key : keys)
        for (const char* lang : {"rus", "eng"})
            EXPECT_FALSE(table[key][lang].asString().empty()) << key << " " << lang;
    // Exactly two texts for each key in the table, so an entry that no screen above asks for must
    // not lack a language or carry a third one.
    for (const auto& [key, texts] : table.asDictionary()) EXPECT_EQ(texts.size(), 2u) << key;

    auto& handler = LanguageHandler::manager();
    // Reads the shipped table through the handler too, which shows that its language names match
    // those used as keys in the file.
    handler.setLanguage(0);
    EXPECT_EQ(handler.stringForKey("SETTINGS"), "Настройки");
    handler.setLanguage(1);
    EXPECT_EQ(handler.stringForKey("SETTINGS"), "Settings");
}

TEST(SettingsBundleFiles, PlatformLocalizedStringsHaveTheSameKeysInBothLanguages) {
    Value ru = bundleList("ru.lproj/Localizable.plist");
    Value en = bundleList("en.lproj/Localizable.plist");
    // These keys are checked by name first, because the comparison of the two key sets further
    // down would also hold if both files lacked the same one.
    for (const char* key : {"ERROR", "CANNOT_GET_SET_DATA", "OK", "CANCEL", "RECORDING_ERROR",
                            "RECORDING_DEVICE_UNAVAILABLE", "COPYRIGHT_GO_SOURCE_TITLE", "COPYRIGHT_GO_SOURCE_MESSAGE",
                            "COPYRIGHT_GO_AUTHOR_TITLE", "COPYRIGHT_GO_AUTHOR_MESSAGE"})
        EXPECT_TRUE(ru.contains(key) && en.contains(key)) << key;
    // The keys are gathered into sets so that the files can be compared whatever order their
    // entries stand in.
    std::set<std::string> ruKeys, enKeys;
    for (const auto& [key, text] : ru.asDictionary()) {
        ruKeys.insert(key);
        EXPECT_FALSE(text.asString().empty()) << key;
    }
    for (const auto& [key, text] : en.asDictionary()) {
        enKeys.insert(key);
        EXPECT_FALSE(text.asString().empty()) << key;
    }
    // Equality works in both directions: a key added to one language alone fails here, whichever
    // file it is in.
    EXPECT_EQ(ruKeys, enKeys);

    // Russian texts call the application by its Russian name.
    for (const auto& [key, text] : ru.asDictionary())
        EXPECT_EQ(text.asString().find("Alphabet Cards"), std::string::npos) << key;
    // The same rule holds for the Russian texts of the application's own table, which is a
    // separate file from the platform's localized strings.
    const Value table = bundleList("strings.plist");
    for (const auto& [key, texts] : table.asDictionary())
        EXPECT_EQ(texts["rus"].asString().find("Alphabet Cards"), std::string::npos) << key;
}
