#pragma once
// Shares on Twitter's share page with a prepared status: a card's text, one blank and its
// address; a text item's text; an address item's title and address. Pictures are not offered:
// a share page takes none.

#include "sharing/WebPageSharer.h"

class TwitterSharer : public WebPageSharer {
public:
    static constexpr const char* kClassName = "TwitterSharer";
    static constexpr const char* kSettingKey = "TwitterShareURL";

    TwitterSharer() : WebPageSharer(kSettingKey) {}

    std::string className() const override { return kClassName; }
    std::string sharerTitle() const override { return "Twitter"; }
    bool canShareURL() const override { return true; }
    bool canShareText() const override { return true; }
    bool canShareCard() const override { return true; }

    // Prepares the status (kept as the item's "status") and sends it.
    void show() override;
    // The page with the status as {text} and the item's address as {url}.
    bool send() override;
};
