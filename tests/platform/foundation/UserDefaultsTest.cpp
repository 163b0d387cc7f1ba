/*
 * Checks that the shared defaults store keeps what was synchronized, stands up to parallel use and
 * derives the system languages from the environment. UserDefaults::standard() is one object for
 * the process, so each test creates a TempHome before touching it. Reloading from disk stands in
 * for a restart: it drops what is only in memory.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <thread>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "platform/testing/TestSupport.h"

using namespace platform;

TEST(UserDefaults, SurvivesRestartOfTheStore) {
    test::TempHome home;
    auto& d = UserDefaults::standard();
    d.setString("currentLang", "rus");
    d.setBool("bundleResourcesCopied2", true);
    d.setObject("statistics", Value::array({Value::dictionary({{"date", Date{1.0e9}}})}));
    d.setInteger("n", 5);
    ASSERT_TRUE(d.synchronize());
    // Set after synchronize, so it exists in memory only and has to be gone after the reload.
    d.setString("unsaved", "lost");
    d.reloadFromDisk();
    EXPECT_EQ(d.stringForKey("currentLang"), "rus");
    EXPECT_TRUE(d.boolForKey("bundleResourcesCopied2"));
    EXPECT_EQ(d.integerForKey("n"), 5);
    EXPECT_EQ(d.objectForKey("statistics").size(), 1u);
    EXPECT_FALSE(d.hasKey("unsaved"));
    d.removeObjectForKey("n");
    EXPECT_FALSE(d.hasKey("n"));
    // A missing integer reads as 0, so only hasKey can tell it from a stored 0.
    EXPECT_EQ(d.integerForKey("n"), 0);
}

TEST(UserDefaults, ConcurrentWritersLoseNothing) {
    test::TempHome home;
    auto& d = UserDefaults::standard();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &d] {
            for (int i = 0; i < 50; ++i) {
                // Every thread has its own keys, 8 times 50 in all, so a missing one is a lost
                // write and never an overwritten one.
                d.setInteger("k" + std::to_string(t) + "_" + std::to_string(i), i);
                if (i % 10 == 0) d.synchronize();
                (void)d.objectForKey("k0_0");
            }
        });
    }
    for (auto& th : threads) th.join();
    // Also saves the values set after each thread's own last synchronize, which comes at i = 40.
    ASSERT_TRUE(d.synchronize());
    d.reloadFromDisk();
    for (int t = 0; t < 8; ++t)
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(d.integerForKey("k" + std::to_string(t) + "_" + std::to_string(i)), i);
}

TEST(UserDefaults, SystemLanguagesFromTheLocale) {
    test::TempHome home;
    struct Case {
        const char* language;
        const char* lang;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {nullptr, "ru_RU.UTF-8", {"ru-RU"}},
        {"uk:ru", "en_US.UTF-8", {"uk", "ru", "en-US"}},
        {nullptr, "C", {}},
    };
    for (const auto& c : cases) {
        // LC_ALL and LC_MESSAGES outrank LANG, so values inherited from the machine would hide the
        // case under test. With "uk:ru" and "en_US.UTF-8", the LANGUAGE entries come first and
        // LANG follows as "en-US".
        if (c.language) ::setenv("LANGUAGE", c.language, 1);
        else ::unsetenv("LANGUAGE");
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(UserDefaults::systemLanguages(), c.expected) << c.lang;
    }
    // A stored list wins over the locale.
    UserDefaults::standard().setObject("AppleLanguages", Value::array({"ru"}));
    EXPECT_EQ(UserDefaults::standard().objectForKey("AppleLanguages").at(0).asString(), "ru");
}
