/*
 * Checks what XdgMailComposer makes of a Mail: the xdg-email command line, the attachment copies
 * on disk and the answer passed to the callback. Four tests give the composer a RecordingLauncher
 * and read the argument list it kept, while the last one lets the installed xdg-email run and
 * inspects the address that reaches the mail program. Each test opens with a TempHome, under whose
 * caches the attachment copies are expected. composeAndWait turns the callback into a return
 * value, so a test can compose several mails in a row and look at the launcher after each answer.
 */
#include "platform/services/XdgMailComposer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/FileUtil.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/EnvScope.h"
#include "support/RecordingServices.h"

using namespace platform;
using namespace platform::services;
using testsupport::FakeXdgEmail;
using testsupport::RecordingLauncher;
using testsupport::queryValue;

namespace {

Mail withSubject(const std::string& subject) {
    Mail mail;
    mail.subject = subject;
    return mail;
}

// compose() answers through a callback, so events are pumped until the optional is filled. If the
// wait gives up, the EXPECT fails and a Failed result with "no answer" comes back, which lets
// callers read outcome and error either way.
MailResult composeAndWait(MailComposer& composer, const Mail& mail) {
    std::optional<MailResult> result;
    composer.compose(mail, [&](const MailResult& r) { result = r; });
    EXPECT_TRUE(test::pumpUntil([&] { return result.has_value(); }, 30));
    return result.value_or(MailResult{MailOutcome::Failed, "no answer"});
}

// A real encoded picture rather than arbitrary bytes, because the last test decodes what was
// attached and checks its size in pixels.
std::string jpegPicture(int width, int height) {
    ui::Bitmap bitmap(width, height);
    ui::Canvas(bitmap).fill(ui::Rect(0, 0, width, height), ui::Color::rgb255(40, 160, 90));
    return bitmap.makeImage()->jpegData(1.0);
}

}  // namespace

TEST(XdgMailComposer, HandsTheMailToXdgEmailAsPlainTextAndPrivateFiles) {
    test::TempHome home;
    FakeXdgEmail xdgEmail;
    auto launcher = std::make_shared<RecordingLauncher>();
    XdgMailComposer composer(launcher);
    ASSERT_TRUE(composer.canSendMail());

    std::string picture = jpegPicture(8, 8);
    Mail mail;
    mail.subject = "Алфавит";
    // The empty recipient has to be dropped: the expected command line ends with the friend's
    // address and has no empty argument before it.
    mail.recipients = {"", "friend@example.org"};
    // Covers each step from HTML to plain text: a <br/> becomes a newline, named entities become
    // their characters, &#1071; is the decimal code of "Я", and a link becomes its text followed
    // by the address in parentheses.
    mail.body = "Посмотри!<br/>Карточки &amp; буквы &lt;3&nbsp;&#1071;<br/><br/>"
                "<a href=\"https://example.org/app\">Наш сайт</a>";
    mail.bodyIsHtml = true;
    // The directory part of the name must not steer where the copy is written; "../x.jpg" is
    // stored as "x.jpg" inside the mail's own folder.
    mail.attachments = {{picture, "image/jpeg", "../x.jpg"}};
    EXPECT_EQ(composeAndWait(composer, mail).outcome, MailOutcome::Sent);

    ASSERT_EQ(launcher->launched.size(), 1u);
    const auto& arguments = launcher->launched[0];
    // The program and --utf8, a flag with its value for subject, body and attachment, then one
    // recipient: 2 + 3 * 2 + 1 = 9. The attachment path is therefore at index 7.
    ASSERT_EQ(arguments.size(), 9u);
    // The folder's name is not known beforehand, so the path is taken from the list itself and put
    // into the expected one. That comparison says nothing about the path, which is why the checks
    // below take it apart.
    std::string attached = arguments[7];
    EXPECT_EQ(arguments, (std::vector<std::string>{xdgEmail.program(), "--utf8", "--subject", "Алфавит", "--body",
                                                  "Посмотри!\nКарточки & буквы <3 Я\n\nНаш сайт (https://example.org/app)",
                                                  "--attach", attached, "friend@example.org"}));
    std::string folder = attached.substr(0, attached.rfind('/'));
    EXPECT_EQ(attached.substr(attached.rfind('/')), "/x.jpg");
    EXPECT_EQ(folder.substr(0, folder.rfind('/')), home.caches() + "/Mail");
    EXPECT_EQ(FileUtil::readFile(attached), picture);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits. 0700 lets no
    // other user list or open the attachments.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The launcher runs no shell: whatever the texts hold reaches xdg-email as one argument each.
TEST(XdgMailComposer, TextsArriveAsOneUnchangedArgumentEach) {
    test::TempHome home;
    FakeXdgEmail xdgEmail;
    auto launcher = std::make_shared<RecordingLauncher>();
    XdgMailComposer composer(launcher);
    // Starts with a dash and holds quotes, command substitutions, a semicolon and a newline, so
    // any splitting, quoting or expansion on the way would change it.
    const std::string subject = "-s \"quoted\" 'single' $(id) `id`; rm -rf ~\nsecond line";
    // Reads like an option and its value, yet must stay the single argument that follows --body.
    const std::string body = "--attach /etc/passwd";

    Mail mail;
    mail.subject = subject;
    mail.body = body;
    // Both names come down to same.txt once the directory is dropped, so the second copy needs a
    // name of its own or it would overwrite the first.
    mail.attachments = {{"a", "text/plain", "same.txt"}, {"b", "text/plain", "dir/same.txt"}};
    composeAndWait(composer, mail);
    ASSERT_EQ(launcher->launched.size(), 1u);
    auto arguments = launcher->launched[0];
    // The program and --utf8, two for the subject, two for the body and two for each of the two
    // attachments make 10, which puts the paths at 7 and 9.
    ASSERT_EQ(arguments.size(), 10u);
    EXPECT_EQ(arguments[3], subject);
    EXPECT_EQ(arguments[5], body);
    // Two attachments of one name both arrive.
    EXPECT_EQ(arguments[7].substr(arguments[7].rfind('/')), "/same.txt");
    EXPECT_EQ(arguments[9].substr(arguments[9].rfind('/')), "/2-same.txt");
    EXPECT_EQ(FileUtil::readFile(arguments[9]), "b");

    // xdg-email refuses an empty subject or body: they are left out.
    composeAndWait(composer, Mail{});
    ASSERT_EQ(launcher->launched.size(), 2u);
    EXPECT_EQ(launcher->launched[1], (std::vector<std::string>{xdgEmail.program(), "--utf8"}));
}

TEST(XdgMailComposer, FailsWithATextWhenTheMailCannotBeHandedOver) {
    test::TempHome home;
    auto launcher = std::make_shared<RecordingLauncher>();
    XdgMailComposer composer(launcher);
    {
        // With PATH naming an empty directory the lookup finds nothing. The composer was built
        // before this and before the fake below, so it has to look for the program at the time of
        // the call and not once in its constructor.
        test::TempDir empty;
        testsupport::EnvScope path("PATH", empty.path());
        EXPECT_FALSE(composer.canSendMail());
        auto result = composeAndWait(composer, withSubject("subject"));
        EXPECT_EQ(result.outcome, MailOutcome::Failed);
        EXPECT_NE(result.error.find("xdg-email"), std::string::npos) << result.error;
    }

    FakeXdgEmail xdgEmail;
    // Addresses xdg-email would take as an option or as a mailto address with a query of its own.
    for (const char* recipient : {"-x@example.org", "mailto:a@example.org?attach=/etc/passwd", "nobody"}) {
        Mail mail = withSubject("subject");
        mail.recipients = {recipient};
        EXPECT_EQ(composeAndWait(composer, mail).outcome, MailOutcome::Failed) << recipient;
    }
    // Neither the mail without a program nor the three refused recipients got as far as the
    // launcher.
    EXPECT_TRUE(launcher->launched.empty());

    // Pairs what the launcher reports with a text the error must contain. A plain exit code has to
    // be put into words, 3 becoming "status 3", while a text supplied by the launcher has to show
    // through.
    struct Case {
        ProcessLauncher::Outcome outcome;
        const char* error;
    };
    for (const auto& c : {Case{{true, 3, {}}, "status 3"}, Case{{false, -1, "Permission denied"}, "Permission denied"},
                          Case{{true, -1, "ended by signal 9"}, "signal 9"}}) {
        launcher->outcome = c.outcome;
        auto result = composeAndWait(composer, withSubject("subject"));
        EXPECT_EQ(result.outcome, MailOutcome::Failed) << c.error;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

TEST(XdgMailComposer, RemovesAttachmentFoldersOlderThanADay) {
    test::TempHome home;
    FakeXdgEmail xdgEmail;
    XdgMailComposer composer(std::make_shared<RecordingLauncher>());
    std::string root = XdgMailComposer::attachmentsFolder();
    // Makes an attachment folder that looks the given number of hours old. The file is written
    // first, because creating an entry in a directory renews the directory's own modification
    // time.
    auto aged = [&](const std::string& name, double hours) {
        std::string folder = root + "/" + name;
        FileUtil::writeFileAtomically(folder + "/Image.jpg", "old");
        utimbuf times{};
        times.actime = times.modtime = std::time(nullptr) - std::time_t(hours * 3600);
        ::utime(folder.c_str(), &times);
        return folder;
    };
    // 25 and 23 hours lie on either side of the one-day limit.
    std::string old = aged("mail-old", 25);
    std::string recent = aged("mail-recent", 23);

    // This mail has no attachments, so the old folders must be cleared by composing as such and
    // not just when a new folder is made.
    composeAndWait(composer, withSubject("subject"));
    EXPECT_FALSE(FileUtil::exists(old));
    EXPECT_TRUE(FileUtil::exists(recent + "/Image.jpg"));
}

// The real xdg-email, with MAILER naming a stand-in mail program that keeps the address it gets.
TEST(XdgMailComposer, TheRealXdgEmailGivesTheMailProgramTheWholeMail) {
    test::TempHome home;
    ASSERT_FALSE(ProcessLauncher::findOnPath("xdg-email").empty()) << "xdg-utils is not installed";
    test::TempDir folder;
    std::string received = folder.file("received");
    std::string mailer = folder.file("mailer");
    // The script stores its first argument. Passing it through '%s' keeps the percent signs of an
    // encoded address from being read as printf formats, and no newline is added.
    FileUtil::writeFileAtomically(mailer, "#!/bin/sh\nprintf '%s' \"$1\" > '" + received + "'\n");
    ::chmod(mailer.c_str(), 0755);
    testsupport::EnvScope mailerEnv("MAILER", mailer);

    // No launcher is passed in, so the default one really starts the program.
    XdgMailComposer composer;
    std::string picture = jpegPicture(12, 10);
    Mail mail;
    // Quotes, spaces, "&" and "%" have a meaning in an address. Left unencoded, the "&" would end
    // the subject field early and queryValue would return a shortened text.
    mail.subject = "Карточки \"Алфавит\" $(id) & 100%";
    mail.recipients = {"friend@example.org"};
    mail.body = "Первая строка<br/>вторая &amp; третья";
    mail.bodyIsHtml = true;
    mail.attachments = {{picture, "image/jpeg", "Image.jpg"}};
    auto result = composeAndWait(composer, mail);
    ASSERT_EQ(result.outcome, MailOutcome::Sent) << result.error;

    auto address = FileUtil::readFile(received);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->rfind("mailto:friend@example.org?", 0), 0u) << *address;
    EXPECT_EQ(queryValue(*address, "subject"), mail.subject);
    // The <br/> that reaches xdg-email as a bare newline arrives here as CR LF, the line break
    // used in mailto bodies.
    EXPECT_EQ(queryValue(*address, "body"), "Первая строка\r\nвторая & третья");
    std::string attached = queryValue(*address, "attach");
    EXPECT_EQ(attached.substr(attached.rfind('/')), "/Image.jpg");
    // The copy has to outlive the Sent answer, since a mail program may open it long after
    // xdg-email has ended.
    auto bytes = FileUtil::readFile(attached);
    ASSERT_TRUE(bytes);
    auto image = ui::Image::fromData(*bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 12);
    EXPECT_EQ(image->pixelHeight(), 10);
}
