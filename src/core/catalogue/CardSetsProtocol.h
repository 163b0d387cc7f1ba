#pragma once
// What the catalogue leaves to the set server's protocol and to the installation of downloaded sets.
// The start-up puts one in place with CardSetsManager::setProtocol() before the catalogue is first used;
// without one, nothing is asked of a server and a download fails at once.

#include <memory>

class CardSet;

class CardSetsProtocol {
public:
    virtual ~CardSetsProtocol();
    // Main thread, at the catalogue's creation: send the set-list request, or keep it pending.
    virtual void startSetListUpdateRequest() = 0;
    // Main thread: the connection changed, or the application came back to the foreground.
    virtual void retryConnection() = 0;
    // The download and installation of the set's archive, on the background thread that the set's
    // download() started. The set's lock is this operation's to take; it must clear the set's
    // download-in-progress flag on every way out and save the catalogue after a success.
    virtual void getResourcesForSet(const std::shared_ptr<CardSet>& set) = 0;
    // The completion of a staging set, on a background thread of its own.
    virtual void uploadUpdatedCardsForSet(const std::shared_ptr<CardSet>& set) = 0;
};
