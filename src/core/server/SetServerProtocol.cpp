/*
 * Fetches the set list from the server, merges it into the catalogue, and hands set installation
 * to the installer. A start request checks for an endpoint and a connection on the caller's
 * thread, then moves to the background, where the answer is fetched and checked before the merge
 * runs on the main thread. The threads share one atomic flag: an offline start or a failed request
 * raises it, and retryConnection lowers it as it starts the request again.
 */
#include "core/server/SetServerProtocol.h"

#include <exception>
#include <optional>
#include <string>

#include "core/catalogue/CardSetsManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"

using platform::Log;
using platform::Value;
using Error = SetServerClient::Error;

SetServerProtocol::SetServerProtocol() : SetServerProtocol(SetServerClient()) {}

// client_ copies the parameter before installer_ takes it by move. This holds because client_ is
// declared first, and members are initialised in the order of their declaration.
SetServerProtocol::SetServerProtocol(SetServerClient client) : client_(client), installer_(std::move(client)) {}

bool SetServerProtocol::isOnline(const CardSetsManager& catalogue) {
    auto probe = catalogue.internetReachability();
    return probe && probe->currentReachabilityStatus() != 0;
}

void SetServerProtocol::startSetListUpdateRequest() {
    if (!client_.isConfigured()) {
        Log::line("no set server is configured; the set list is not updated");
        return;
    }
    auto& catalogue = CardSetsManager::manager();
    if (!isOnline(catalogue)) {
        shouldPerformListUpdateRequest_ = true;
        return;
    }
    // The captured shared pointer keeps this object alive until the request ends. shared_from_this
    // needs the object to be owned by a shared_ptr already.
    catalogue.runInBackground([self = shared_from_this()] { self->sendSetListUpdateRequest(); });
}

void SetServerProtocol::sendSetListUpdateRequest() {
    try {
        updateSetList(CardSetsManager::manager());
    } catch (const std::exception& e) {
        shouldPerformListUpdateRequest_ = true;
        Log::printf("BAD SERVER RESPONSE (NOT JSON)! %s", e.what());
    }
}

void SetServerProtocol::updateSetList(CardSetsManager& catalogue) {
    Value answer = client_.post(client_.setListRequest());

    // The catalogue is filled by the start-up or by the restore running beside this request.
    double deadline = platform::Clock::now() + kCatalogueWait;
    // With a 30 s limit and 0.1 s pauses this polls about 300 times at most. The catalogue is
    // looked at before the clock, so one filled during the last pause is still accepted.
    while (catalogue.allSets().empty()) {
        if (platform::Clock::now() >= deadline) throw Error("!EMPTY CATALOGUE", "the catalogue holds no set yet");
        platform::Clock::sleepFor(kCataloguePoll);
    }

    const Value& version = answer[keySetListId];
    if (!version.isNull() && !version.isString() && !version.isNumber())
        throw Error("!BADJSON", "Server replied with a set_list_id of the wrong type", version.typeName());
    // A missing version is never the one held.
    std::optional<std::string> received;
    if (!version.isNull()) received = version.stringValue();
    auto& defaults = platform::UserDefaults::standard();
    // An equal version ends the update before the list is looked at, so such an answer may come
    // without one.
    if (received && defaults.hasKey(keySetListId) && defaults.stringForKey(keySetListId) == *received) return;

    const Value& list = answer[keySetList];
    if (!list.isNull() && !list.isArray())
        throw Error("!BADJSON", "Server replied with a list of the wrong type", list.typeName());
    if (list.empty()) throw Error("!BADJSON", "Server replied with empty json: " + answer.describe());

    platform::Array entries = list.asArray();
    // Capturing entries by reference works because the call waits for the merge. The version is
    // stored only afterwards, so a failure up to here leaves the old one in place and the list is
    // asked for again.
    platform::MainThread::callAndWait([&] { catalogue.mergeWithNewSetList(entries); });
    if (received) defaults.setString(keySetListId, *received);
    else defaults.removeObjectForKey(keySetListId);
    defaults.synchronize();
}

void SetServerProtocol::retryConnection() {
    auto& catalogue = CardSetsManager::manager();
    if (!isOnline(catalogue)) return;
    catalogue.startStagingUpdates(catalogue.temporarySets());
    // The exchange reads and clears the flag in one step, so two callers cannot both start the
    // pending request. If the connection drops again, the start raises the flag anew.
    if (shouldPerformListUpdateRequest_.exchange(false)) startSetListUpdateRequest();
}

void SetServerProtocol::getResourcesForSet(const std::shared_ptr<CardSet>& set) { installer_.getResourcesForSet(set); }

void SetServerProtocol::uploadUpdatedCardsForSet(const std::shared_ptr<CardSet>& set) {
    installer_.uploadUpdatedCardsForSet(set);
}
