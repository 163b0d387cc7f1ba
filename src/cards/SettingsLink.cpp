/*
 * Keeps one replaceable factory for the whole program and uses it to build and push a fresh hub
 * for each opening.
 */
#include "cards/SettingsLink.h"

#include "core/settings/LanguageHandler.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"

namespace {
SettingsLink::Factory& factory() {
    // Made on first use, so setFactory works even from another file's static initialiser.
    static SettingsLink::Factory made;
    return made;
}
}  // namespace

void SettingsLink::setFactory(Factory made) { factory() = std::move(made); }

bool SettingsLink::isSet() { return bool(factory()); }

std::shared_ptr<platform::ui::ViewController> SettingsLink::openFrom(platform::ui::ViewController& screen) {
    auto* navigation = screen.navigationController();
    if (!isSet() || !navigation) {
        platform::Log::line(isSet() ? "Settings: the screen is in no navigation controller"
                                    : "Settings: no settings screen is linked yet");
        return nullptr;
    }
    auto hub = factory()();
    // A factory may return nullptr; then nothing is pushed or logged here.
    if (!hub) return nullptr;
    hub->setTitle(LanguageHandler::manager().stringForKey("SETTINGS"));
    navigation->pushViewController(hub, true);
    return hub;
}
