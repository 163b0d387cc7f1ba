#pragma once
// Shares a card on Facebook's share page: the card's address, with its text offered as the quote.
// Pictures are not offered (no upload without a Facebook session); address and text items are
// taken but do nothing.

#include "sharing/WebPageSharer.h"

class FacebookSharer : public WebPageSharer {
public:
    static constexpr const char* kClassName = "FacebookSharer";
    static constexpr const char* kSettingKey = "FacebookShareURL";

    FacebookSharer() : WebPageSharer(kSettingKey) {}

    std::string className() const override { return kClassName; }
    std::string sharerTitle() const override { return "Facebook"; }
    bool canShareURL() const override { return true; }
    bool canShareText() const override { return true; }
    bool canShareCard() const override { return true; }

    bool send() override;
};
