#pragma once
// Inside the web layer only: the web engine, loaded from its module (libalphabet-cards-web.so) and
// started on first use. The module is looked for beside the executable, then where an installation
// puts it (../lib/alphabet-cards), then where the build made it (so test programs and benchmarks in
// other folders find the same one). Missing or refused: logged once, and no web view has a page.

#include <string>

namespace platform::ui {

namespace engine {
class Engine;
}

class WebEngine {
public:
    // Loads and starts the engine on the first call; nullptr without one.
    static engine::Engine* engine();
    // Empties the shared cookie store; before the engine has started, or without one, removes the
    // stored cookies without starting it.
    static void deleteAllCookies();

    // Tests: the module's file instead of the places above (empty: those again), before the first load.
    static void setModulePathForTesting(const std::string& path);
};

}  // namespace platform::ui
