#pragma once
// The mail composer: hands a mail to the user's own mail program, which shows it for the user to
// send. A desktop mail program reports nothing back, so the answer says only whether the hand-off
// worked: Sent once the mail program has it, Failed with a text otherwise; Cancelled never comes
// from it, but callers handle it as the phone's composer reports it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::services {

struct MailAttachment {
    std::string data;
    std::string mimeType;
    std::string fileName;
};

struct Mail {
    std::string subject;
    std::vector<std::string> recipients;  // empty texts are left out
    std::string body;
    bool bodyIsHtml = false;
    std::vector<MailAttachment> attachments;
};

enum class MailOutcome { Cancelled, Sent, Failed };

struct MailResult {
    MailOutcome outcome = MailOutcome::Failed;
    std::string error;  // why it failed
};

class MailComposer {
public:
    using Completion = std::function<void(const MailResult&)>;

    virtual ~MailComposer() = default;
    virtual bool canSendMail() = 0;
    // Main thread. `done` runs later on the main thread.
    virtual void compose(const Mail& mail, Completion done) = 0;

    // The desktop's composer (XdgMailComposer) unless a test put in another.
    static std::shared_ptr<MailComposer> shared();
    // Tests; nullptr restores the desktop's composer. Answers the previous instance.
    static std::shared_ptr<MailComposer> setSharedForTesting(std::shared_ptr<MailComposer> composer);
};

}  // namespace platform::services
