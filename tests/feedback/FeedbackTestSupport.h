#pragma once
// The feedback tests' surroundings: a temporary home, a fixture server named by the "FeedbackURL"
// setting, a network that is up, and the alerts the upload shows.

#include <memory>
#include <string>
#include <vector>

#include "core/base/ZQDigest.h"
#include "core/settings/LanguageHandler.h"
#include "feedback/FeedbackHttpRequest.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/net/Reachability.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Alert.h"
#include "support/EnvScope.h"
#include "support/FixtureServer.h"

namespace feedbacktest {

inline std::string text(const char* key) { return LanguageHandler::manager().stringForKey(key); }

// The server's answer to an upload it took.
inline platform::Value sentReply() {
    return platform::Value::dictionary({{"json", platform::Value::dictionary({{"ok", 1}})}});
}

// The four fields after the form's three, as every upload from this machine ends.
inline std::string deviceFields() {
    const auto& device = platform::Device::current();
    return "&app_version=" + FeedbackHttpRequest::escape(platform::Bundle::version()) +
           "&udid=" + ZQDigest::md5sum(device.uniqueIdentifier()) +
           "&device=" + FeedbackHttpRequest::escape(device.machineModel()) +
           "&os_version=" + FeedbackHttpRequest::escape(device.systemVersion());
}

// The messages of the alerts up now, oldest first; answers them all.
inline std::vector<std::string> takeAlerts() {
    platform::test::pumpMainLoop();
    std::vector<std::string> messages;
    while (platform::ui::Alert::isVisible()) {
        auto alert = platform::ui::Alert::visible();
        EXPECT_EQ(alert.title, platform::Bundle::displayName());
        EXPECT_EQ(alert.buttons, std::vector<std::string>{platform::LocalizedStrings::get("OK")});
        messages.push_back(alert.message);
        platform::ui::Alert::answer(0);
        platform::test::pumpMainLoop();
    }
    return messages;
}

struct Online {
    Online() { platform::net::Reachability::simulateStatusForTesting(platform::net::Reachability::ReachableViaWiFi); }
    ~Online() { platform::net::Reachability::endSimulationForTesting(); }
};

struct UploadFixture {
    platform::test::TempHome home;
    testsupport::FixtureServer server;
    testsupport::EnvScope url{platform::BuildSettings::environmentName("FeedbackURL"), server.url("")};
    Online online;

    UploadFixture() { LanguageHandler::resetForTesting(); }

    // Starts the request, lets go of it and waits for its end: answers whether it went away.
    static bool runToItsEnd(std::shared_ptr<HttpRequest> request, double timeoutSeconds = 10) {
        std::weak_ptr<HttpRequest> weak = request;
        request->request();
        request.reset();
        return platform::test::pumpUntil([&] { return weak.expired(); }, timeoutSeconds);
    }
    static bool send(const std::string& name, const std::string& email, const std::string& message,
                     double timeout = HttpRequest::kTimeout) {
        auto request = FeedbackHttpRequest::initWithName(name, email, message);
        request->setTimeout(timeout);
        return runToItsEnd(std::move(request));
    }
};

}  // namespace feedbacktest
