#include <gtest/gtest.h>

#include <vector>

#include "core/cards/CopyrightInfo.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Alert.h"
#include "platform/ui/UrlOpener.h"
#include "support/RecordingServices.h"

using platform::Value;
using platform::ui::Alert;

namespace {

using testsupport::OpenerScope;

// Fills both addresses so that either prompt has something to ask about.
std::shared_ptr<CopyrightInfo> record(const std::string& source, const std::string& author) {
    return CopyrightInfo::initWithDictionary(
        Value::dictionary({{"sourceURL", source}, {"authorURL", author}, {"authorName", "Ann"}}));
}

}  // namespace

TEST(CopyrightInfo, ArchiveRoundTripKeepsFieldsAndEmptyGivesNone) {
    auto info = CopyrightInfo::initWithDictionary(
        Value::dictionary({{"sourceURL", "https://example.org/cat"}, {"attribution", true}}));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->attribution());
    EXPECT_FALSE(info->shareAlike());
    // An absent text reads as an empty string, although the archive below leaves its key out.
    EXPECT_EQ(info->authorName(), "");
    auto data = info->archievedData();
    auto back = CopyrightInfo::initWithData(data);
    ASSERT_TRUE(back);
    // Compares the records by value, since the second is a separate object built from the bytes.
    EXPECT_EQ(*back, *info);
    // The stored form keeps the five keys' types: texts as strings, flags as booleans, absent texts left out.
    auto stored = platform::KeyedArchive::unarchive(data);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, Value::dictionary({{"sourceURL", "https://example.org/cat"},
                                          {"attribution", true},
                                          {"shareAlike", false}}));

    EXPECT_FALSE(CopyrightInfo::initWithDictionary(Value()));
    EXPECT_FALSE(CopyrightInfo::initWithDictionary(Value::dictionary()));
    // Empty bytes and bytes that are no archive both give null, so a caller has to test the result
    // before using it.
    EXPECT_FALSE(CopyrightInfo::initWithData({}));
    EXPECT_FALSE(CopyrightInfo::initWithData({'n', 'o', 'p', 'e'}));
}

TEST(CopyrightInfo, AlertOpensOnlyWebAddressesAndCancelOpensNothing) {
    OpenerScope scope;
    auto info = record("https://source.example/x", "javascript:alert(1)");

    info->goSource();
    // The alert is not up when goSource returns; the main loop has to run first.
    platform::test::pumpMainLoop();
    ASSERT_TRUE(Alert::isVisible());
    auto shown = Alert::visible();
    EXPECT_EQ(shown.title, platform::LocalizedStrings::get("COPYRIGHT_GO_SOURCE_TITLE"));
    EXPECT_EQ(shown.message, platform::LocalizedStrings::get("COPYRIGHT_GO_SOURCE_MESSAGE"));
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{platform::LocalizedStrings::get("CANCEL"), "OK"}));
    // Answers are button indexes in the order checked above: 0 is the cancel button and 1 is "OK".
    // Cancelling also clears the pending mark, so a later answer cannot open this address.
    Alert::answer(0);
    EXPECT_TRUE(scope.opener->opened.empty());
    EXPECT_FALSE(info->isGoSourcePending());

    // Both prompts before the first answer: that answer opens what is pending, the author's non-web
    // address excepted.
    info->goSource();
    info->goAuthor();
    platform::test::pumpMainLoop();
    // The source prompt was asked for first and is the one showing; the author's waits behind it.
    EXPECT_EQ(Alert::visible().title, platform::LocalizedStrings::get("COPYRIGHT_GO_SOURCE_TITLE"));
    Alert::answer(1);
    EXPECT_EQ(scope.opener->opened, std::vector<std::string>{"https://source.example/x"});
    EXPECT_FALSE(info->isGoSourcePending() || info->isGoAuthorPending());
    Alert::answer(1);  // the second prompt finds nothing pending
    EXPECT_EQ(scope.opener->opened.size(), 1u);

    const std::pair<const char*, bool> addresses[] = {
        {"http://a", true},       {"HTTPS://b", true}, {"file:///etc/passwd", false},
        {"itms-apps://x", false}, {"", false},         {"httpx://c", false},
    };
    for (const auto& [url, openable] : addresses) EXPECT_EQ(CopyrightInfo::isOpenableAddress(url), openable) << url;
}
