#pragma once
// The local rate prompt: counts uses (launches and returns to the foreground) per application
// version in the user defaults and, from the kUsesUntilPrompt-th use on, shows one alert per
// version through platform::ui::Alert. There is no store to open: the answer is only logged.
// Texts (platform localized strings): RATE_APP_TITLE, RATE_APP_MESSAGE, RATE_APP_CANCEL, RATE_APP_RATE.

#include "platform/services/RatePrompt.h"

namespace platform::services {

class LocalRatePrompt : public RatePrompt {
public:
    static constexpr int kUsesUntilPrompt = 5;
    static constexpr const char* kVersionKey = "RatePromptVersion";
    static constexpr const char* kUsesKey = "RatePromptUses";
    static constexpr const char* kAskedVersionKey = "RatePromptAskedVersion";

    void appLaunched(bool canPromptForRating = true) override;
    void appEnteredForeground(bool canPromptForRating) override;

private:
    void countUse(bool canPrompt);
};

}  // namespace platform::services
