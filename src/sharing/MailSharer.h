#pragma once
// Shares by mail: the user's mail program opens with the item's title as subject, its text as
// body and its picture and data attached. A card's body ends with the application's
// recommendation texts. Needs no connection, is never queued; available when a mail program is.

#include "platform/services/Sharer.h"

class MailSharer : public platform::services::Sharer {
public:
    static constexpr const char* kClassName = "MailSharer";

    std::string className() const override { return kClassName; }
    std::string sharerTitle() const override;
    bool canShareText() const override { return true; }
    bool canShareImage() const override { return true; }
    bool canShareFile() const override { return true; }
    bool canShareCard() const override { return true; }
    bool canShare() const override;
    bool requiresConnection() const override { return false; }
    bool canShareOffline() const override { return false; }

    bool send() override { return sendMail(); }
    // Builds the mail (kept as the item's "body", which a second mail of the item reuses without
    // attachments) and hands it to the mail composer; its outcome is reported.
    bool sendMail();
};
