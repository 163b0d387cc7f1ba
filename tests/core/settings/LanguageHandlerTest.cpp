/*
 * Checks how the interface language is applied from the settings, how it carries the game language
 * along and how texts are looked up. Each test writes a settings list and a string table into a
 * test bundle before it touches the language handler, because creating the handler already applies
 * the stored choice. From there a language change runs to the game-language setting, the
 * "currentLang" default and the delegate. The handler and the settings manager are shared
 * instances, so a test that loops over cases restarts them for each one.
 */
#include <gtest/gtest.h>

#include "SettingsTestBundle.h"
#include "platform/foundation/NotificationCenter.h"

using namespace settings_test;
using platform::UserDefaults;

namespace {

// Counts the calls so that a test can tell one announcement from none or several.
struct CountingDelegate : LanguageHandlerDelegate {
    int languageChanges = 0;
    void LanguageChanged() override { ++languageChanges; }
};

// appLanguage is the selected index, 0 for "rus" and 1 for "eng". The game language starts at 0 in
// either case, so a move to 1 must come from the handler. ONLY_RU has no English text on purpose.
void useLanguageBundle(TestBundle& bundle, int appLanguage) {
    bundle.setList({listEntry("kAppLanguage", {"rus", "eng"}, appLanguage), listEntry("kGameLanguage", {"0", "1"}, 0)});
    bundle.setStrings(Value::dictionary({
        {"HELLO", Value::dictionary({{"rus", "Привет"}, {"eng", "Hello"}})},
        {"ONLY_RU", Value::dictionary({{"rus", "Только по-русски"}})},
    }));
}

}  // namespace

TEST(LanguageHandler, CreationAppliesTheStoredInterfaceLanguageAndMovesTheGameLanguage) {
    platform::test::TempHome home;
    TestBundle bundle;
    useLanguageBundle(bundle, 1);
    auto& handler = LanguageHandler::manager();
    EXPECT_EQ(handler.curLang(), "eng");
    EXPECT_EQ(handler.stringForKey("HELLO"), "Hello");
    EXPECT_EQ(SettingsManager::manager().valueListSettingForKey("kGameLanguage")->selectedIndex(), 1);
    EXPECT_EQ(UserDefaults::standard().stringForKey("currentLang"), "eng");
    // The whole table is available with both languages, whichever of them is current.
    EXPECT_EQ(handler.strings()["HELLO"]["rus"], Value("Привет"));
}

TEST(LanguageHandler, SetLanguageZeroOneAndOther) {
    struct Case {
        int language;
        const char* curLang;
        int gameLanguage;
        int gameLanguagePosts;
        const char* hello;
    };
    // Starting from English with the game language moved to Russian by hand.
    const Case cases[] = {
        {0, "rus", 0, 1, "Привет"},
        {1, "eng", 1, 1, "Hello"},
        {2, "eng", 0, 0, "Hello"},
        {-1, "eng", 0, 0, "Hello"},
    };
    // Row 0 posts once although the game language is already at 0, since selecting the same index
    // still notifies. The indexes 2 and -1 change neither language, but they still write
    // "currentLang" and call the delegate.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        platform::test::TempHome home;
        TestBundle bundle;
        useLanguageBundle(bundle, 1);
        // The shared instances from the previous row belong to another home and bundle, so they
        // are renewed first.
        restart();
        auto& handler = LanguageHandler::manager();
        auto game = SettingsManager::manager().valueListSettingForKey("kGameLanguage");
        game->setSelectedIndex(0);
        auto delegate = std::make_shared<CountingDelegate>();
        handler.setDelegate(delegate);
        // Creating the handler has written this default already. Removing it proves that
        // setLanguage writes it again, even for an index it does not know.
        UserDefaults::standard().removeObjectForKey("currentLang");
        int posts = 0;
        auto token = platform::NotificationCenter::defaultCenter().addObserver(
            settingChanged, game.get(), [&](const platform::Notification&) { ++posts; });

        handler.setLanguage(c.language);
        EXPECT_EQ(handler.curLang(), c.curLang);
        EXPECT_EQ(game->selectedIndex(), c.gameLanguage);
        EXPECT_EQ(posts, c.gameLanguagePosts);
        EXPECT_EQ(UserDefaults::standard().stringForKey("currentLang"), c.curLang);
        EXPECT_EQ(delegate->languageChanges, 1);
        EXPECT_EQ(handler.stringForKey("HELLO"), c.hello);
    }
}

TEST(LanguageHandler, MissingTextsGiveNothingWithoutFallback) {
    platform::test::TempHome home;
    TestBundle bundle;
    useLanguageBundle(bundle, 0);
    auto& handler = LanguageHandler::manager();
    EXPECT_EQ(handler.stringForKey("ONLY_RU"), "Только по-русски");
    handler.setLanguage(1);
    // A text missing in the current language gives an empty string; the Russian text is not used
    // in its place.
    EXPECT_EQ(handler.stringForKey("ONLY_RU"), "");
    EXPECT_EQ(handler.stringForKey("NO_SUCH_KEY"), "");

    // The table is read afresh on every look-up.
    bundle.setStrings(Value::dictionary({{"ONLY_RU", Value::dictionary({{"eng", "Now in English"}})}}));
    EXPECT_EQ(handler.stringForKey("ONLY_RU"), "Now in English");
    // A table that is no dictionary acts like one without entries.
    bundle.setStrings(Value("not a table"));
    EXPECT_EQ(handler.stringForKey("ONLY_RU"), "");
}

TEST(LanguageHandler, AGoneDelegateIsNotCalledAndAShortGameLanguageListDoesNotStopTheProgram) {
    platform::test::TempHome home;
    TestBundle bundle;
    bundle.setList({listEntry("kAppLanguage", {"rus", "eng"}, 0), listEntry("kGameLanguage", {"0"}, 0)});
    auto& handler = LanguageHandler::manager();
    {
        // The block ends the test's own reference to the delegate before the language changes.
        auto delegate = std::make_shared<CountingDelegate>();
        handler.setDelegate(delegate);
    }
    // Index 1 does not exist in a game-language list with one entry. The interface still turns
    // English, and the game language stays at 0.
    handler.setLanguage(1);
    EXPECT_EQ(handler.curLang(), "eng");
    EXPECT_EQ(SettingsManager::manager().valueListSettingForKey("kGameLanguage")->selectedIndex(), 0);
}
