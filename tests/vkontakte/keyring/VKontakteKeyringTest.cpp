// Runs through tests/support/with-keyring.sh: a card shared to the VKontakte stand-in through the
// login page and the form, its session kept in a real keyring and read back by a new process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/Log.h"
#include "platform/services/ShareItem.h"
#include "platform/services/SharingKit.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/ChildProcess.h"
#include "support/SecretScan.h"
#include "vkontakte/VKScreenSupport.h"
#include "vkontakte/VKontakteShareForm.h"
#include "vkontakte/VKontakteSharer.h"

using namespace vktest;
using platform::services::CredentialStore;
using platform::services::ShareItem;
using platform::services::SharingKit;

class VKontakteKeyring : public VKScreenFixture {
protected:
    void SetUp() override {
        // Never the user's own keyring: only the wrapper's bus and keyring.
        if (!std::getenv("WITH_KEYRING_DIR")) GTEST_FAIL() << "run through tests/support/with-keyring.sh";
        VKScreenFixture::SetUp();
        CredentialStore::setSharedForTesting(nullptr);  // the keyring's store, not the one in memory
        SharingKit::resetForTesting();
        SharingKit::registerSharer(VKontakteSharer::kClassName, [] { return VKontakteSharer::shared(); });
    }
    void TearDown() override {
        SharingKit::resetForTesting();
        VKontakteSharer::resetForTesting();
        VKScreenFixture::TearDown();
    }
};

TEST_F(VKontakteKeyring, ACardIsSharedAfterALoginWhoseSessionANewProcessReadsFromTheKeyring) {
    platform::Log::Capture log;
    platform::ui::Bitmap bitmap(16, 16);
    platform::ui::Canvas(bitmap).fill(platform::ui::Rect(0, 0, 16, 16), platform::ui::Color::rgb255(200, 90, 30));
    const std::string text = "Лиса рыжая", url = "https://example.org/cards/fox";
    ASSERT_TRUE(
        SharingKit::shareItem(VKontakteSharer::kClassName, ShareItem::cardText(text, bitmap.makeImage(), "Лиса", url)));
    settle();
    ASSERT_TRUE(presented<VKAuthController>());
    ASSERT_TRUE(waitFor([] { return FGVkontakteDispatcher::sharedInstance()->authorized(); }));
    settle();

    auto form = presented<VKontakteShareForm>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->textView()->text(), text + " " + url);
    form->navigationItem().rightBarButtonItem()->action()();
    settle();
    ASSERT_TRUE(waitFor([] { return !SharingKit::isActivityShown(); }));
    EXPECT_FALSE(VKontakteSharer::shared()->lastError());
    platform::Value seen = stats();
    ASSERT_EQ(seen["statuses"].asArray().size(), 1u);
    EXPECT_EQ(seen["statuses"].at(0).asString(), text + " " + url);
    EXPECT_EQ(seen["bad_signatures"].intValue(), 0);

    // A new process finds the session: the credentials in the keyring, the rest in the same home.
    std::string child = testsupport::runOwnTest("VKontakteKeyringChild.DISABLED_RestoresTheSession");
    EXPECT_NE(child.find("[  PASSED  ] 1 test"), std::string::npos) << child;

    EXPECT_FALSE(log.contains("Credential store"));  // the keyring answered
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(kSid), std::string::npos) << line;
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
    }
    EXPECT_EQ(testsupport::filesHolding(home.path(), kSid), std::vector<std::string>{});
    EXPECT_EQ(testsupport::filesHolding(home.path(), kSecret), std::vector<std::string>{});
    FGVkontakteDispatcher::sharedInstance()->deauth();
}

// Run only by the test above, in a process of its own, on its home (ALPHABET_CARDS_HOME is inherited).
TEST(VKontakteKeyringChild, DISABLED_RestoresTheSession) {
    platform::Log::Capture log;
    auto client = FGVkontakteDispatcher::sharedInstance();
    EXPECT_TRUE(client->authorized());
    EXPECT_EQ(client->sid(), kSid);
    EXPECT_EQ(client->secret(), kSecret);
    EXPECT_EQ(client->mid(), kMid);
    EXPECT_FALSE(log.contains("Credential store"));
}
