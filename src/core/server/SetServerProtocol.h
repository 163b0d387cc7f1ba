#pragma once
// The catalogue's set server: the set-list update with its retry when a connection returns, and the
// installation of sets (SetInstaller). The start-up installs one with
// CardSetsManager::setProtocol(std::make_shared<SetServerProtocol>()) before the catalogue's first use.
//
// The set-list request runs on a thread of its own. It waits (at most kCatalogueWait) for a catalogue
// that holds a set, merges a list of another version on the main thread and stores that version under
// "set_list_id". When it could not be sent, or failed in any way, it stays pending, and the next change
// of the connection (to online) or the next return to the foreground sends it once more. Without a
// configured endpoint nothing is sent and nothing is pending.

#include <atomic>
#include <memory>

#include "core/catalogue/CardSetsProtocol.h"
#include "core/server/SetInstaller.h"
#include "core/server/SetServerClient.h"

class CardSetsManager;

class SetServerProtocol : public CardSetsProtocol, public std::enable_shared_from_this<SetServerProtocol> {
public:
    static constexpr double kCatalogueWait = 30;
    static constexpr double kCataloguePoll = 0.1;

    // Endpoint and salt from the build settings.
    SetServerProtocol();
    explicit SetServerProtocol(SetServerClient client);

    void startSetListUpdateRequest() override;
    void retryConnection() override;
    void getResourcesForSet(const std::shared_ptr<CardSet>& set) override;
    void uploadUpdatedCardsForSet(const std::shared_ptr<CardSet>& set) override;

    // The set-list request itself, on the calling (background) thread.
    void sendSetListUpdateRequest();
    bool shouldPerformListUpdateRequest() const { return shouldPerformListUpdateRequest_; }

    const SetServerClient& client() const { return client_; }
    SetInstaller& installer() { return installer_; }

private:
    void updateSetList(CardSetsManager& catalogue);
    static bool isOnline(const CardSetsManager& catalogue);

    SetServerClient client_;
    SetInstaller installer_;
    std::atomic<bool> shouldPerformListUpdateRequest_{false};
};
