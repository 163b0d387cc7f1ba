#pragma once
// The rate-this-application prompt: told of each launch and each return to the foreground, it asks
// the user at most once per application version, after a few uses. The local stand-in is
// LocalRatePrompt.

#include <memory>

namespace platform::services {

class RatePrompt {
public:
    virtual ~RatePrompt() = default;

    virtual void appLaunched(bool canPromptForRating = true) = 0;
    virtual void appEnteredForeground(bool canPromptForRating) = 0;

    static std::shared_ptr<RatePrompt> sharedPrompt();
    // Tests; nullptr restores the local stand-in. Answers the previous instance.
    static std::shared_ptr<RatePrompt> setSharedForTesting(std::shared_ptr<RatePrompt> prompt);
};

}  // namespace platform::services
