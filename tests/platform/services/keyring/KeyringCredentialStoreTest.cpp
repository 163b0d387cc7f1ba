// Runs through tests/support/with-keyring.sh, which gives the program a session bus and an unlocked
// gnome-keyring of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/services/KeychainCredentialStore.h"
#include "support/ChildProcess.h"
#include "support/SecretScan.h"

using namespace platform;
using namespace platform::services;

namespace {

const char* kService = "org.alphabetcards.app.test";

class KeyringCredentialStore : public ::testing::Test {
protected:
    void SetUp() override {
        // Never the user's own keyring: only the wrapper's bus and keyring.
        if (!std::getenv("WITH_KEYRING_DIR")) GTEST_FAIL() << "run through tests/support/with-keyring.sh";
    }
    static std::string keyringDir() { return std::getenv("WITH_KEYRING_DIR"); }
};

}  // namespace

TEST_F(KeyringCredentialStore, SetsReadsReplacesAndRemovesValues) {
    Log::Capture log;
    KeychainCredentialStore store(kService);
    EXPECT_EQ(store.value("vk_absent"), std::nullopt);

    const std::string secret = "секрет сессии 1f3a";
    store.set("vk_secret", secret);
    EXPECT_EQ(store.value("vk_secret"), secret);
    EXPECT_EQ(testsupport::filesHolding(keyringDir(), secret), std::vector<std::string>{});

    store.set("vk_secret", "новый секрет");
    EXPECT_EQ(store.value("vk_secret"), "новый секрет");

    store.remove("vk_secret");
    EXPECT_EQ(store.value("vk_secret"), std::nullopt);
    store.remove("vk_secret");  // nothing there: still the keyring, no fallback

    EXPECT_FALSE(log.contains("Credential store"));
    EXPECT_FALSE(log.contains(secret));
}

// The second process finds the value in the keyring; nothing of the first one's memory reaches it.
TEST_F(KeyringCredentialStore, ASecondProcessReadsWhatTheFirstWrote) {
    KeychainCredentialStore store(kService);
    store.set("vk_sid", "сид-42");

    // The item carries the attributes other Secret Service clients search by.
    std::string found = testsupport::outputOf(
        "dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets "
        "org.freedesktop.Secret.Service.SearchItems dict:string:string:server," +
        std::string(kService) + ",user,vk_sid");
    EXPECT_NE(found.find("/org/freedesktop/secrets/collection/"), std::string::npos) << found;

    ::setenv("AC_KEYRING_EXPECTED", "сид-42", 1);
    std::string child = testsupport::runOwnTest("KeyringCredentialStoreChild.DISABLED_ReadsTheValue");
    EXPECT_NE(child.find("[  PASSED  ] 1 test"), std::string::npos) << child;
    store.remove("vk_sid");
}

// Run only by the test above, in a process of its own.
TEST(KeyringCredentialStoreChild, DISABLED_ReadsTheValue) {
    Log::Capture log;
    KeychainCredentialStore store(kService);
    const char* expected = std::getenv("AC_KEYRING_EXPECTED");
    ASSERT_TRUE(expected);
    EXPECT_EQ(store.value("vk_sid"), std::string(expected));
    EXPECT_FALSE(log.contains("Credential store"));
}
