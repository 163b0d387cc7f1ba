#pragma once
// The sharing kit: the sharers by class name, the favourite sharers of each item kind, sharing an
// item to a sharer, the share menu, the activity indicator and alerts of a share, and the queue of
// items that waited for a connection. The application registers its sharers and their default
// favourites at start-up, before it flushes the queue. Main thread only.
//
// User defaults: "SharingKitFavorites<kind>" (the kind in decimal) holds a kind's favourites, most
// recently used first; "SharingKitExcluded" the sharers the user excluded. The queue is
// Caches/SharingQueue.plist.
//
// Texts come from the platform's localized strings, keyed by their English wording ("Cancel").

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ShareItem.h"
#include "platform/services/Sharer.h"

namespace platform::services {

class SharingKit {
public:
    using Factory = std::function<std::shared_ptr<Sharer>()>;

    static constexpr const char* kFavoritesKey = "SharingKitFavorites";
    static constexpr const char* kExcludedKey = "SharingKitExcluded";
    static constexpr size_t kMaxFavorites = 5;

    // A factory makes the sharer for each share (or hands out the one the sharer keeps).
    static void registerSharer(const std::string& className, Factory factory);
    // A new sharer of the class; nullptr when none is registered.
    static std::shared_ptr<Sharer> sharerNamed(const std::string& className);
    // The class-level questions: false or nothing for a class that is not registered.
    static bool isServiceAuthorized(const std::string& className);
    static void logout(const std::string& className);

    // The favourites of a kind when none are stored yet; a kind missing from the table has none.
    static void setDefaultFavorites(std::map<int, std::vector<std::string>> favorites);
    // The stored favourites of the kind (the default ones, stored, when there are none), less the
    // excluded sharers; the result is stored.
    static std::vector<std::string> favoriteSharersForType(int kind);

    // Shares the item to the sharer of the class: puts it at the front of the kind's favourites
    // (at most kMaxFavorites kept), gives it the item and starts the share. A sharer that cannot
    // share in this copy shows the not-set-up alert instead. False when nothing was started.
    static bool shareItem(const std::string& className, std::shared_ptr<ShareItem> item);

    // The share menu's title, asked each time it opens (the application's own text).
    static void setMenuTitle(std::function<std::string()> title);
    static std::string menuTitle();
    // The sharers the menu offers for the item: the kind's favourites, in order, that are
    // registered and can share in this copy.
    static std::vector<std::string> menuSharers(const ShareItem& item);
    // The share menu, an action sheet at the foot of the window: the menu's sharers by their titles
    // and the kit's "Cancel" last; a pick shares the item to that sharer.
    static void showShareMenu(std::shared_ptr<ShareItem> item);

    // Reports of the sharers (Sharer's sendDid... calls).
    static void sharerDidStart(const Sharer& sharer);
    static void sharerDidFinish(const Sharer& sharer);
    static void sharerDidFail(const Sharer& sharer);
    static void sharerDidCancel(const Sharer& sharer);
    // The activity indicator (SharingHud over the key window): shown from the start of sending
    // until its end.
    static bool isActivityShown();
    static std::string activityText();

    // Alerts of a share that could not go.
    static void showNotSetUpAlert(const Sharer& sharer);
    // Offline: the item waits in the queue (queued) or cannot be shared now.
    static void showOfflineAlert(const Sharer& sharer, bool queued);
    static void showFailureAlert(const Sharer& sharer);

    // The offline queue. add answers false when the queue could not be written.
    static bool addToOfflineQueue(const ShareItem& item, const std::string& className);
    // Online: each queued item goes once to its sharer's send() when the user is signed in to it
    // (or it needs no sign-in), else it is dropped with a log line; the queue is emptied. Offline:
    // the queue stays. A damaged queue file is logged and removed.
    static void flushOfflineQueue();
    static std::string offlineQueuePath();

    // Tests: forgets the sharers, the defaults, the title and the activity indicator.
    static void resetForTesting();

    // "%@" in the localized text of key replaced by the value.
    static std::string localizedFormat(const std::string& key, const std::string& value);
};

}  // namespace platform::services
