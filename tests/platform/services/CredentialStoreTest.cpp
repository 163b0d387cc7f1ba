/*
 * Runs the keychain store against a session bus that cannot serve it, first with no bus at all and
 * then with a socket that accepts connections but never replies. Both tests send the store through
 * the same sequence of calls and expect the values to work regardless. They also expect exactly
 * one log line about the store, whose wording tells the two situations apart. The environment is
 * redirected before the store is built, so the store never sees the user's own bus or folders.
 */
#include "platform/services/CredentialStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>

#include "platform/foundation/Log.h"
#include "platform/services/KeychainCredentialStore.h"
#include "platform/testing/TestSupport.h"
#include "support/EnvScope.h"
#include "support/SecretScan.h"

using namespace platform;
using namespace platform::services;

namespace {

// HOME and the XDG folders in a temporary folder, and the session bus at `busAddress` (none when empty,
// with no display to start one for).
class NoKeyringEnvironment {
public:
    explicit NoKeyringEnvironment(const std::string& busAddress)
        : bus_("DBUS_SESSION_BUS_ADDRESS", busAddress.empty() ? std::nullopt : std::optional(busAddress)) {}
    // Members are built in declaration order, so the folder must come before the scopes below that
    // take their paths from it. It is also destroyed after them. It is public so that a test can
    // search it for leaked values.
    test::TempHome home;

private:
    testsupport::EnvScope home_{"HOME", home.path() + "/home"};
    testsupport::EnvScope data_{"XDG_DATA_HOME", home.path() + "/data"};
    testsupport::EnvScope config_{"XDG_CONFIG_HOME", home.path() + "/config"};
    testsupport::EnvScope cache_{"XDG_CACHE_HOME", home.path() + "/cache"};
    testsupport::EnvScope display_{"DISPLAY", std::nullopt};
    testsupport::EnvScope bus_;
};

// Sets, reads, replaces and removes values; answers the store's log lines.
std::vector<std::string> exercise(CredentialStore& store, const std::string& secret) {
    // Capturing starts after the caller has built the store, so the lines returned come from the
    // calls below.
    Log::Capture log;
    store.set("vk_secret", secret);
    EXPECT_EQ(store.value("vk_secret"), secret);
    // A key that was never set gives no value, not an empty one.
    EXPECT_EQ(store.value("vk_sid"), std::nullopt);
    store.set("vk_sid", "сид");
    // The second value under the same key replaces the first.
    store.set("vk_sid", "сид-2");
    EXPECT_EQ(store.value("vk_sid"), "сид-2");
    store.remove("vk_secret");
    EXPECT_EQ(store.value("vk_secret"), std::nullopt);
    EXPECT_FALSE(log.contains(secret));
    std::vector<std::string> lines;
    // Lines from other parts of the platform are dropped so that callers can count the store's
    // own.
    for (const auto& line : log.lines())
        if (line.find("Credential store") != std::string::npos) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(CredentialStore, WithoutASessionBusValuesLiveInMemoryForTheRun) {
    NoKeyringEnvironment environment("");
    const std::string secret = "секрет без шины 7c1d";
    KeychainCredentialStore store("org.alphabetcards.app.test");
    auto lines = exercise(store, secret);
    // Eight store calls give one line: falling back to memory is reported once, not at every call.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("kept in memory"), std::string::npos) << lines[0];
    // The value must not have reached any file under the temporary home either.
    EXPECT_EQ(testsupport::filesHolding(environment.home.path(), secret), std::vector<std::string>{});
}

// A bus that takes the connection and never answers: the wait ends at its bound.
TEST(CredentialStore, ABusThatNeverAnswersEndsTheWaitAtItsBound) {
    test::TempDir folder;
    std::string socketPath = folder.file("bus");
    int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // With a backlog the kernel completes connections although accept is never called, so the
    // client connects and then waits for a reply.
    ASSERT_EQ(::listen(listener, 8), 0);

    NoKeyringEnvironment environment("unix:path=" + socketPath);
    // The short bound keeps the test quick, and the log line has to quote it.
    KeychainCredentialStore store("org.alphabetcards.app.test", 0.2);
    auto lines = exercise(store, "секрет 9e2b");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no answer within 0.2 s"), std::string::npos) << lines[0];
    ::close(listener);
}
