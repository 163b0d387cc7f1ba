#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/vaskelAppDelegate.h"
#include "core/layout/LayoutEditorLauncher.h"
#include "platform/audio/AudioEngine.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/TestScript.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

// ALPHABET_CARDS_QUIT_AFTER_START=1 ends the application, through will-terminate, as soon as the
// window has painted the root screen's first frame (tests and benchmarks).
bool quitAfterStart() {
    const char* value = std::getenv("ALPHABET_CARDS_QUIT_AFTER_START");
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // "--layout-editor" opens the layout editor instead of the application.
    if (auto status = LayoutEditorLauncher::runIfRequested(argc, argv)) return *status;

    // The delegate outlives the Qt application: it and its screens are never destroyed.
    auto delegate = std::make_shared<vaskelAppDelegate>();
    int status;
    {
        Application application(argc, argv);
        delegate->setWindow(std::make_shared<Window>());
        application.setDelegate(delegate);
        // Last of the termination: whatever the handlers stored reaches the disk.
        application.setWillTerminate([] { platform::UserDefaults::standard().synchronize(); });

        // The first frame ends the start: then the application quits, or a test script begins.
        platform::ObserverToken shown = platform::NotificationCenter::defaultCenter().addObserver(
            vaskelAppDelegate::kRootScreenShownNotification, nullptr,
            [&application, delegate](const platform::Notification&) {
                if (quitAfterStart()) application.quit(0);
                else if (delegate->window()) TestScript::startIfRequested(*delegate->window());
            });

        status = application.run();
        // The end in order: the audio (its threads joined, its devices closed), then the Qt
        // application, whose post routines end the web engine (writing its cookies) and the keyring
        // thread.
        platform::audio::AudioEngine::shutdown();
    }
    // Other background threads may still run, and the shared services are never destroyed: end here
    // rather than tear down what those threads may still use.
    std::fflush(nullptr);
    std::_Exit(status);
}
