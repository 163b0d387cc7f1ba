#pragma once
// The download and installation of a set's archive, and the completion of staging sets.
//
// An installation runs on the background thread that the set's download() started, and so does
// libcurl: nothing of it waits for the main thread. Its state and progress reports (to the set's
// delegate, on that thread) are made with no lock held, so a delegate that hands them to the main
// thread and waits there blocks nothing the main thread needs. Two installations of one set never
// overlap: the second waits, holding nothing, and then finds the set downloaded.
//
// The archive streams into "resources-<id>.zip" in Caches and is unpacked into the set's folder by the
// safe extractor: entries that would land outside it are refused and the rest installs. The set counts
// as downloaded only after the whole archive was unpacked; every failure puts it back to state 4, logs
// why and shows the "CANNOT_GET_SET_DATA" alert.

#include <memory>
#include <string>

#include "core/server/SetServerClient.h"

class Card;
class CardSet;
class CardSetsManager;

class SetInstaller {
public:
    static constexpr double kProgressInterval = 0.1;

    explicit SetInstaller(SetServerClient client);

    // Installs the set's archive (nothing when it is downloaded already), then saves the catalogue.
    void getResourcesForSet(const std::shared_ptr<CardSet>& set);
    // A staging set: asks for every card that still needs its files, and puts the set in the place of
    // the set it updates once none is missing. Without a connection nothing happens.
    void uploadUpdatedCardsForSet(const std::shared_ptr<CardSet>& staging);
    // Sends the card request for a card of a staging set; true only when the server answered and the
    // card's picture and word sound are in the staging set's folder.
    bool getCardResources(const Card& card);

    static std::string archivePath(const CardSetsManager& catalogue, const CardSet& set);

private:
    void install(CardSet& set, const CardSetsManager& catalogue);
    std::string archiveAddress(const std::string& setId) const;

    SetServerClient client_;
};
