#pragma once
// A local set server (the fixture server with tests/support/set_server.py) that checks every request's
// signature with a test salt, the build settings that point the application at it, a simulated network,
// and a protocol installed in the catalogue, each for the lifetime of its object.

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"
#include "core/server/SetServerProtocol.h"
#include "platform/foundation/Bundle.h"
#include "platform/net/Reachability.h"
#include "support/EnvScope.h"
#include "support/FixtureServer.h"

namespace setserver_test {

using platform::Value;

inline constexpr const char* kSalt = "test-salt-15chr";
inline constexpr const char* kEndpointPath = "/sets";

using testsupport::EnvScope;

class SetServerFixture {
public:
    explicit SetServerFixture(bool configured = true)
        : http_(options()),
          url_(platform::BuildSettings::environmentName("SetServerURL"),
               configured ? std::optional<std::string>(http_.url(kEndpointPath)) : std::nullopt),
          salt_(platform::BuildSettings::environmentName("SetServerSalt"), std::string(kSalt)) {}

    testsupport::FixtureServer& http() { return http_; }
    std::string url(const std::string& path) const { return http_.url(path); }

    // What the set-list request is answered with.
    void serveList(const Value& listId, const std::vector<Value>& list) {
        configure(Value::dictionary({{"list_id", listId}, {"list", Value(platform::Array(list.begin(), list.end()))}}));
    }
    void setURL(const std::string& setId, const Value& url) {
        configure(Value::dictionary({{"urls", Value::dictionary({{setId, url}})}}));
    }
    void configure(Value command) {
        command.set("cmd", "set_server");
        http_.command(command);
    }

    // Writes a zip archive of the entries ({"name", "text"} ...; see set_server.py) and serves it at path.
    std::string serveArchive(const std::string& path, const std::vector<Value>& entries, Value options = Value::dictionary()) {
        std::string file = dir_.file("archive" + std::to_string(++archives_) + ".zip");
        options.set("cmd", "make_zip");
        options.set("path", file);
        options.set("entries", Value(platform::Array(entries.begin(), entries.end())));
        http_.command(options);
        Value response = Value::dictionary({{"body_file", file}});
        for (const auto& [key, value] : options["serve"].asDictionary()) response.set(key, value);
        http_.route("GET", path, response);
        return http_.url(path);
    }

    std::vector<testsupport::RecordedRequest> posts() { return http_.requests(kEndpointPath); }
    int badSignatures() { return int(http_.command(Value::dictionary({{"cmd", "set_server_stats"}}))["bad_signatures"].asInt()); }

private:
    static testsupport::FixtureServer::Options options() {
        testsupport::FixtureServer::Options o;
        o.handlers = {AC_SOURCE_DIR "/tests/support/set_server.py"};
        o.options = {{"salt", kSalt}, {"path", kEndpointPath}};
        return o;
    }

    platform::test::TempDir dir_;
    testsupport::FixtureServer http_;
    EnvScope url_, salt_;
    int archives_ = 0;
};

// A network that the test switches; offline again afterwards.
class NetworkScope {
public:
    explicit NetworkScope(int status) { set(status); }
    ~NetworkScope() { platform::net::Reachability::endSimulationForTesting(); }
    void set(int status) {
        platform::net::Reachability::simulateStatusForTesting(status);
        platform::test::pumpMainLoop();
    }
};

// The protocol in the catalogue; taken out again afterwards.
class ProtocolScope {
public:
    ProtocolScope() : protocol(std::make_shared<SetServerProtocol>()) { CardSetsManager::setProtocol(protocol); }
    ~ProtocolScope() { CardSetsManager::setProtocol(nullptr); }
    std::shared_ptr<SetServerProtocol> protocol;
};

// Runs job on a catalogue thread and waits for every catalogue thread, serving the main thread meanwhile.
inline bool runAndWait(std::function<void()> job) {
    CardSetsManager::manager().runInBackground(std::move(job));
    return cards_test::waitForCatalogue();
}

}  // namespace setserver_test
