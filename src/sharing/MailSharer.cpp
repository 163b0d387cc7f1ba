/*
 * Composes a mail from the shared item and reports how it ended. sendMail builds the body and
 * attachments, stores the body in the item and hands the mail to the composer, whose callback then
 * calls sendDidFinish, sendDidCancel or sendDidFail. An item must be set first, since it is
 * dereferenced without a test.
 */
#include "sharing/MailSharer.h"

#include "core/settings/LanguageHandler.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/services/MailComposer.h"
#include "platform/services/ShareItem.h"
#include "platform/services/SharingKit.h"
#include "platform/ui/Image.h"

using platform::services::MailComposer;
using platform::services::ShareItem;

std::string MailSharer::sharerTitle() const { return platform::LocalizedStrings::get("Email"); }

bool MailSharer::canShare() const { return MailComposer::shared()->canSendMail(); }

bool MailSharer::sendMail() {
    ShareItem& shared = *item();
    platform::services::Mail mail;
    // A stored body is taken as it is, and the building of text and attachments is skipped.
    if (auto stored = shared.customValue("body")) {
        mail.body = *stored;
    } else {
        std::string body = shared.text;
        if (!shared.data.empty()) {
            std::string name = shared.title.empty() ? shared.bareFileName() : shared.title;
            std::string line = platform::services::SharingKit::localizedFormat("Attached: %@", name);
            // With the text "Hi" and the title "List" the untranslated result is
            // "Hi<br/><br/>Attached: List"; without a text it is the line alone.
            body = body.empty() ? line : body + "<br/><br/>" + line;
            mail.attachments.push_back({shared.data, shared.mimeType, shared.bareFileName()});
        }
        if (shared.image) {
            std::string jpeg = shared.image->jpegData(1.0);
            if (jpeg.empty()) platform::Log::line("Mail: the picture could not be encoded; it is left out");
            else mail.attachments.push_back({std::move(jpeg), "image/jpeg", "Image.jpg"});
        }
        if (shared.kind == ShareItem::Card) {
            auto& language = LanguageHandler::manager();
            body += language.stringForKey("LETTER_BODY_ADDING") + "  " + language.stringForKey("LINK");
        }
        shared.setCustomValue("body", body);
        mail.body = body;
    }
    mail.subject = shared.title;
    // The parts of the body are joined with HTML line breaks, so it must be sent as HTML.
    mail.bodyIsHtml = true;

    // The callback's copy of self keeps the sharer alive until the composer has reported.
    auto self = shared_from_this();
    MailComposer::shared()->compose(mail, [self](const platform::services::MailResult& result) {
        switch (result.outcome) {
            case platform::services::MailOutcome::Sent: self->sendDidFinish(); break;
            case platform::services::MailOutcome::Cancelled: self->sendDidCancel(); break;
            // The composer has logged the technical cause.
            case platform::services::MailOutcome::Failed:
                self->sendDidFail(platform::services::ShareError{
                    "Mail", 0, platform::LocalizedStrings::get("The mail could not be handed to your mail program.")});
                break;
        }
    });
    // True means that the mail was handed to the composer; the outcome comes through the callback.
    return true;
}
