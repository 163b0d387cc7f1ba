/*
 * Shares cards and files by mail through the sharing kit and checks the command line handed to the
 * mail program. A share goes to MailSharer by its class name, the fixture's launcher writes the
 * command down in its list of launches, and valuesOf picks the subject, body and attachments out
 * of it. Attached files are read back from disk to check their content. The remaining cases cover
 * a mail program that fails, one that is not found, and sharing with no network.
 */
#include "sharing/MailSharer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/LanguageHandler.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/LocalizedStrings.h"
#include "SharingFixture.h"

using platform::services::ShareItem;
using platform::services::SharingKit;

namespace {

using MailSharerTest = SharingFixture;

// The values after each `option` in a command line.
std::vector<std::string> valuesOf(const std::vector<std::string>& arguments, const std::string& option) {
    std::vector<std::string> values;
    // Starts at 1 to pass over the program name, and stops one short of the end so that an option
    // with no value after it is ignored.
    for (size_t i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == option) values.push_back(arguments[i + 1]);
    return values;
}

}  // namespace

TEST_F(MailSharerTest, ACardMailsItsTextTheRecommendationAndThePicture) {
    auto card = ShareItem::cardText("Look: <b>Ёж</b> & friends", picture(), "Alphabet Cards", "https://example.org/site");
    ASSERT_TRUE(SharingKit::shareItem(MailSharer::kClassName, card));
    ASSERT_EQ(launcher->launched.size(), 1u);
    const auto& first = launcher->launched[0];
    EXPECT_EQ(first[0], xdgEmail.program());
    EXPECT_EQ(valuesOf(first, "--subject"), std::vector<std::string>{"Alphabet Cards"});

    auto& language = LanguageHandler::manager();
    const std::string adding = language.stringForKey("LETTER_BODY_ADDING"), link = language.stringForKey("LINK");
    // An empty text here would let the check of the stored body pass without the recommendation in
    // it.
    ASSERT_FALSE(adding.empty());
    ASSERT_FALSE(link.empty());
    // The stored body keeps the tags of the card's text; they are removed for the command line,
    // where the body begins with plain text.
    EXPECT_EQ(card->customValue("body"), card->text + adding + "  " + link);
    auto body = valuesOf(first, "--body");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].rfind("Look: Ёж & friends\n\n", 0), 0u) << "as plain text: " << body[0];
    EXPECT_EQ(body[0].find("example.org"), std::string::npos) << "the address is not mailed";

    auto attached = valuesOf(first, "--attach");
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached[0].substr(attached[0].rfind('/') + 1), "Image.jpg");
    auto jpeg = platform::FileUtil::readFile(attached[0]);
    ASSERT_TRUE(jpeg);
    // A JPEG file begins with these three bytes, so this checks the picture's encoding and not
    // just its file name.
    EXPECT_EQ(jpeg->substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_FALSE(alertShown());

    // The same item again: the stored body, nothing attached.
    ASSERT_TRUE(SharingKit::shareItem(MailSharer::kClassName, card));
    ASSERT_EQ(launcher->launched.size(), 2u);
    EXPECT_EQ(valuesOf(launcher->launched[1], "--body"), body);
    EXPECT_TRUE(valuesOf(launcher->launched[1], "--attach").empty());
}

TEST_F(MailSharerTest, AFileIsAttachedUnderItsBareNameAndNamedInTheBody) {
    // In the first case the title names the file in the body, after the text and a blank line. In
    // the second both are empty, so the bare file name is used and no blank line comes before it.
    struct Case {
        std::string title, text, line;
    } cases[] = {
        {"Report", "See below", "See below\n\n" + SharingKit::localizedFormat("Attached: %@", "Report")},
        {"", "", SharingKit::localizedFormat("Attached: %@", "notes.pdf")},
    };
    for (const auto& c : cases) {
        // Drops the command of the case before, so that index 0 is this case's.
        launcher->launched.clear();
        auto file = std::make_shared<ShareItem>();
        file->kind = ShareItem::File;
        file->title = c.title;
        file->text = c.text;
        file->data = "%PDF-1.4";
        file->mimeType = "application/pdf";
        file->fileName = "../../notes.pdf";
        ASSERT_TRUE(SharingKit::shareItem(MailSharer::kClassName, file));
        ASSERT_EQ(launcher->launched.size(), 1u);
        EXPECT_EQ(valuesOf(launcher->launched[0], "--body"), std::vector<std::string>{c.line});
        auto attached = valuesOf(launcher->launched[0], "--attach");
        ASSERT_EQ(attached.size(), 1u);
        EXPECT_EQ(attached[0].substr(attached[0].rfind('/') + 1), "notes.pdf");
        EXPECT_EQ(platform::FileUtil::readFile(attached[0]), "%PDF-1.4");
    }
}

TEST_F(MailSharerTest, AMailProgramThatFailsGivesTheFailureAlert) {
    launcher->outcome = {true, 3, {}};
    // The share call still returns true; the failure shows up as the alert checked below.
    ASSERT_TRUE(SharingKit::shareItem(MailSharer::kClassName, ShareItem::cardText("text", picture(), "title", "https://example.org")));
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(platform::ui::Alert::visible().title, platform::LocalizedStrings::get("Error"));
    EXPECT_EQ(platform::ui::Alert::visible().message,
              platform::LocalizedStrings::get("The mail could not be handed to your mail program."));
}

TEST_F(MailSharerTest, WithoutAMailProgramMailIsNotOffered) {
    // With PATH set to the temporary home the mail program isn't found, so mail drops out of the
    // menu, and sharing by class name is refused as well, with nothing launched.
    testsupport::EnvScope emptyPath("PATH", home.path());
    auto card = ShareItem::cardText("text", picture(), "title", "https://example.org");
    EXPECT_EQ(SharingKit::menuSharers(*card), (std::vector<std::string>{"TwitterSharer", "FacebookSharer"}));
    EXPECT_FALSE(SharingKit::shareItem(MailSharer::kClassName, card));
    EXPECT_TRUE(launcher->launched.empty());
}

TEST_F(MailSharerTest, MailNeedsNoConnection) {
    // The mail is handed to a program on the same machine, so the missing connection must neither
    // stop the launch nor raise an alert.
    platform::net::Reachability::simulateStatusForTesting(platform::net::Reachability::NotReachable);
    ASSERT_TRUE(SharingKit::shareItem(MailSharer::kClassName, ShareItem::cardText("text", picture(), "title", "https://example.org")));
    EXPECT_EQ(launcher->launched.size(), 1u);
    EXPECT_FALSE(alertShown());
}
