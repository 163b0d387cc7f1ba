/*
 * Counts launches and returns to the foreground alike, and decides at each one whether to show the
 * rating alert. Its state lives in the user defaults, so the count carries over between runs.
 */
#include "platform/services/LocalRatePrompt.h"

#include <mutex>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

namespace platform::services {

void LocalRatePrompt::appLaunched(bool canPromptForRating) { countUse(canPromptForRating); }

void LocalRatePrompt::appEnteredForeground(bool canPromptForRating) { countUse(canPromptForRating); }

void LocalRatePrompt::countUse(bool canPrompt) {
    // Static, because every instance works on the same defaults keys.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    auto& defaults = UserDefaults::standard();
    const std::string version = Bundle::version();
    // A new version starts again at 0, and the increment below makes this use its first.
    int64_t uses = defaults.stringForKey(kVersionKey) == version ? defaults.integerForKey(kUsesKey) : 0;
    defaults.setString(kVersionKey, version);
    defaults.setInteger(kUsesKey, ++uses);
    // Uses count even when prompting is not allowed: if the fifth comes with canPrompt false, the
    // sixth can ask.
    bool ask = canPrompt && uses >= kUsesUntilPrompt && defaults.stringForKey(kAskedVersionKey) != version;
    // Noted and synchronized before the alert appears, so an alert left unanswered still counts as
    // this version's one.
    if (ask) defaults.setString(kAskedVersionKey, version);
    defaults.synchronize();
    if (!ask) return;
    ui::Alert::show(LocalizedStrings::get("RATE_APP_TITLE"), LocalizedStrings::get("RATE_APP_MESSAGE"),
                    LocalizedStrings::get("RATE_APP_CANCEL"), {LocalizedStrings::get("RATE_APP_RATE")},
                    [](int button) {
                        Log::line(button == 1 ? "rate prompt: the user would rate the application"
                                              : "rate prompt: declined");
                    });
}

}  // namespace platform::services
