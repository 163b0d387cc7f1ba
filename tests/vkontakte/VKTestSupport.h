/*
 * Runs the client against a local server and a home of its own, with the process-wide parts it
 * depends on swapped for the length of a test. The environment scopes point the client at the
 * server; configure() sets how that server answers and stats() reads back what it saw. A test
 * either logs in or calls storeSession(), which must come before sharedInstance() makes the
 * client, because the client restores its session at that moment. The notification counter keeps
 * running through a test, so tests set it to zero before the step they measure.
 */
#pragma once
// A fresh home with the VKontakte stand-in (tests/support/vk_server.py) behind the three build
// settings, a credential store in memory, a new client, and a counter of its notifications.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/CredentialStore.h"
#include "platform/testing/TestSupport.h"
#include "support/EnvScope.h"
#include "support/FixtureServer.h"
#include "vkontakte/FGVkontakteDispatcher.h"

namespace vktest {

// The server is started with these same values, so both sides sign with one secret. They are
// distinctive enough to be searched for in logs and files.
inline const std::string kSecret = "s3cr3t-of-the-test";
inline const std::string kSid = "sid-of-the-test-7f3a";
inline const std::string kSig = "sig-of-the-test";
inline constexpr int64_t kMid = 1001;
inline const std::string kAppId = "4242";

class MemoryCredentialStore : public platform::services::CredentialStore {
public:
    void set(const std::string& key, const std::string& value) override { values[key] = value; }
    std::optional<std::string> value(const std::string& key) override {
        auto it = values.find(key);
        // An absent key gives no value, which differs from a stored empty text. The explicit
        // optional is needed because nullopt and a string have no common type.
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void remove(const std::string& key) override { values.erase(key); }
    std::map<std::string, std::string> values;
};

inline testsupport::FixtureServer::Options serverOptions() {
    // AC_SOURCE_DIR must be a string literal, since it is joined to the path by literal
    // concatenation.
    return {{AC_SOURCE_DIR "/tests/support/vk_server.py"},
            {{"app_id", kAppId}, {"mid", std::to_string(kMid)}, {"sid", kSid}, {"secret", kSecret}, {"sig", kSig}},
            {},
            {}};
}

class VKFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FGVkontakteDispatcher::resetForTesting();
        previousStore_ = platform::services::CredentialStore::setSharedForTesting(store);
        platform::net::Reachability::simulateStatusForTesting(platform::net::Reachability::ReachableViaWiFi);
        statusObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
            notificationVkontakteAuthorizationStatusChanged, nullptr,
            [this](const platform::Notification&) { ++notifications; });
    }
    void TearDown() override {
        // The observer goes first, so that nothing posted during the clean-up is counted. The
        // client is dropped before the previous store returns, so it does not outlive the store it
        // was tested with.
        statusObserver_.reset();
        FGVkontakteDispatcher::resetForTesting();
        platform::net::Reachability::endSimulationForTesting();
        platform::services::CredentialStore::setSharedForTesting(previousStore_);
    }

    // A whole session, as a login leaves it, expiring in an hour.
    void storeSession() {
        auto& defaults = platform::UserDefaults::standard();
        defaults.setInteger(FGVkontakteDispatcher::kExpireKey, int64_t(platform::Clock::wallTime()) + 3600);
        defaults.setInteger(FGVkontakteDispatcher::kMidKey, kMid);
        defaults.setString(FGVkontakteDispatcher::kSigKey, kSig);
        store->set(FGVkontakteDispatcher::kSecretKey, kSecret);
        store->set(FGVkontakteDispatcher::kSidKey, kSid);
    }
    // The web engine's cookie file, as a run of the engine leaves it.
    std::string cookieFile() const { return home.caches() + "/WebEngine/Cookies"; }
    void writeCookieFile() const {
        // The folder must exist before the file is written. Tests look at whether the file exists,
        // not at its content.
        platform::FileUtil::createDirectories(home.caches() + "/WebEngine");
        platform::FileUtil::writeFileAtomically(cookieFile(), "cookies");
    }
    platform::Value stats() { return server.command(platform::Value::dictionary({{"cmd", "vk_server_stats"}})); }
    void configure(platform::Dictionary settings) {
        settings["cmd"] = "vk_server";
        server.command(platform::Value(std::move(settings)));
    }

    // Members are built in this order and destroyed in reverse: the server must be running before
    // its address goes into the environment, and it outlives the scopes that name it.
    platform::test::TempHome home;
    testsupport::FixtureServer server{serverOptions()};
    testsupport::EnvScope loginURL{"ALPHABET_CARDS_VKONTAKTE_LOGIN_URL", server.url("")};
    testsupport::EnvScope apiURL{"ALPHABET_CARDS_VKONTAKTE_API_URL", server.url("")};
    testsupport::EnvScope appId{"ALPHABET_CARDS_VKONTAKTE_APP_ID", kAppId};
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>();
    int notifications = 0;

private:
    std::shared_ptr<platform::services::CredentialStore> previousStore_;
    platform::ObserverToken statusObserver_;
};

}  // namespace vktest
