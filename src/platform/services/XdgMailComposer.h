#pragma once
// The desktop's mail composer: xdg-email opens the user's mail program with the mail filled in.
// It runs without a shell: `xdg-email --utf8 [--subject S] [--body B] [--attach FILE]... [ADDRESS]...`
// (xdg-email refuses an empty subject or body, so those are left out, and it takes no "--").
// Attachments are written into a fresh private folder under Caches/Mail, each under the plain last
// part of its file name ("../x.jpg" is "x.jpg"); folders older than a day go at the next compose.
// The hand-off (a mailto address) carries plain text, so an HTML body goes as its text: line breaks
// for <br/> and paragraphs, entities decoded, a link's address after its text.

#include <memory>

#include "platform/services/MailComposer.h"
#include "platform/services/ProcessLauncher.h"

namespace platform::services {

class XdgMailComposer : public MailComposer {
public:
    static constexpr double kAttachmentKeepSeconds = 24 * 60 * 60;

    explicit XdgMailComposer(std::shared_ptr<ProcessLauncher> launcher = ProcessLauncher::system());

    // xdg-email is on the PATH.
    bool canSendMail() override;
    // Sent when xdg-email ended with status 0, Failed otherwise.
    void compose(const Mail& mail, Completion done) override;

    // Caches/Mail.
    static std::string attachmentsFolder();

private:
    std::shared_ptr<ProcessLauncher> launcher_;
};

}  // namespace platform::services
