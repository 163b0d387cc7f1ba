/*
 * Connects the registered sharers with the share menu, the stored favourites, the activity box and
 * the offline queue. A menu choice goes to shareItem, which makes the sharer by name, updates the
 * favourites and starts the share; the sharer then calls back with its progress. Factories,
 * default favourites and activity live in one process-wide State without a lock, while favourites
 * go to the user defaults and queued shares to a file. Sharers must be registered before the queue
 * is flushed, since shares for unknown names are dropped.
 */
#include "platform/services/SharingKit.h"

#include <algorithm>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/SharingHud.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Alert.h"

namespace platform::services {

namespace {

// The activity flag and text are kept apart from the box, so they hold even when no window can
// show it. The box is made at the first start report and reused afterwards.
struct State {
    std::map<std::string, SharingKit::Factory> factories;
    std::map<int, std::vector<std::string>> defaultFavorites;
    std::function<std::string()> menuTitle;
    bool activityShown = false;
    std::string activityText;
    std::shared_ptr<SharingHud> hud;
};

State& state() {
    static auto* shared = new State;
    return *shared;
}

std::vector<std::string> stringList(const Value& value) {
    std::vector<std::string> list;
    for (const auto& entry : value.asArray())
        if (entry.isString()) list.push_back(entry.asString());
    return list;
}

void storeList(const std::string& key, const std::vector<std::string>& list) {
    Array array(list.begin(), list.end());
    UserDefaults::standard().setObject(key, Value(array));
}

// The kind's number is part of the stored key: kind 2 gives kFavoritesKey followed by "2".
// Renumbering ShareItem::Kind would attach saved lists to other kinds.
std::string favoritesKey(int kind) { return SharingKit::kFavoritesKey + std::to_string(kind); }

void hideActivity() {
    state().activityShown = false;
    state().activityText.clear();
    if (state().hud) state().hud->hide();
}

// The queue's entries, {"sharer": name, "item": ShareItem::toValue}; nullopt when the file is damaged.
std::optional<Array> readQueue(const std::string& path) {
    auto list = PropertyList::readFile(path);
    if (!list || !list->isArray()) return std::nullopt;
    return list->asArray();
}

}  // namespace

void SharingKit::registerSharer(const std::string& className, Factory factory) {
    // A second registration under the same name replaces the first.
    state().factories[className] = std::move(factory);
}

std::shared_ptr<Sharer> SharingKit::sharerNamed(const std::string& className) {
    auto found = state().factories.find(className);
    // The factory runs on every call, including those that only ask for a title or a sign-in
    // state.
    return found == state().factories.end() ? nullptr : found->second();
}

bool SharingKit::isServiceAuthorized(const std::string& className) {
    auto sharer = sharerNamed(className);
    return sharer && sharer->isAuthorized();
}

void SharingKit::logout(const std::string& className) {
    if (auto sharer = sharerNamed(className)) sharer->logout();
}

void SharingKit::setDefaultFavorites(std::map<int, std::vector<std::string>> favorites) {
    state().defaultFavorites = std::move(favorites);
}

std::vector<std::string> SharingKit::favoriteSharersForType(int kind) {
    auto& defaults = UserDefaults::standard();
    Value stored = defaults.objectForKey(favoritesKey(kind));
    std::vector<std::string> favorites;
    if (stored.isArray()) {
        favorites = stringList(stored);
    } else {
        // The defaults are copied into the user defaults on the first request for a kind, and
        // later changes to them no longer reach that kind. A kind without defaults stores an empty
        // list, which counts as stored too.
        favorites = state().defaultFavorites[kind];
        storeList(favoritesKey(kind), favorites);
    }
    Value excluded = defaults.objectForKey(kExcludedKey);
    if (excluded.isArray()) {
        // The shortened list is saved, so lifting an exclusion later does not bring the name back
        // by itself.
        for (const auto& name : stringList(excluded)) std::erase(favorites, name);
        storeList(favoritesKey(kind), favorites);
    }
    return favorites;
}

bool SharingKit::shareItem(const std::string& className, std::shared_ptr<ShareItem> item) {
    auto sharer = sharerNamed(className);
    if (!sharer || !item) {
        Log::line("sharing kit: nothing to share, or no sharer named " + className);
        return false;
    }
    // Checked before the favourites change, so a sharer that is not set up does not move up the
    // list.
    if (!sharer->canShare()) {
        showNotSetUpAlert(*sharer);
        return false;
    }
    auto favorites = favoriteSharersForType(item->kind);
    // Moves the sharer to the front without a duplicate: sharing with C turns A, B, C into C, A,
    // B. The cut to kMaxFavorites then drops names from the end.
    std::erase(favorites, className);
    favorites.insert(favorites.begin(), className);
    if (favorites.size() > kMaxFavorites) favorites.resize(kMaxFavorites);
    storeList(favoritesKey(item->kind), favorites);

    // The item is moved away here, so its kind has to be read before this.
    sharer->setItem(std::move(item));
    sharer->share();
    // True means the share was handed to the sharer, not that it was sent; failures and a missing
    // connection show up through alerts.
    return true;
}

void SharingKit::setMenuTitle(std::function<std::string()> title) { state().menuTitle = std::move(title); }

std::string SharingKit::menuTitle() { return state().menuTitle ? state().menuTitle() : std::string(); }

std::vector<std::string> SharingKit::menuSharers(const ShareItem& item) {
    std::vector<std::string> offered;
    for (const auto& name : favoriteSharersForType(item.kind)) {
        auto sharer = sharerNamed(name);
        if (sharer && sharer->canShare()) offered.push_back(name);
    }
    return offered;
}

void SharingKit::showShareMenu(std::shared_ptr<ShareItem> item) {
    std::vector<std::string> names = menuSharers(*item), titles;
    // menuSharers keeps only names that gave a sharer, so the result is used without a null check.
    // Titles and names share the same order, which lets the sheet's index pick the name. The item
    // itself must not be null.
    for (const auto& name : names) titles.push_back(sharerNamed(name)->sharerTitle());
    ui::ActionSheet::show(menuTitle(), titles, LocalizedStrings::get("Cancel"), [item, names](int index) {
        // An index outside the names shares nothing. The lambda holds its own copies of the item
        // and names, as the sheet may answer after this method has returned.
        if (index >= 0 && size_t(index) < names.size()) shareItem(names[index], item);
    });
}

void SharingKit::sharerDidStart(const Sharer& sharer) {
    auto& s = state();
    s.activityShown = true;
    s.activityText = localizedFormat("Sending to %@...", sharer.sharerTitle());
    if (!s.hud) s.hud = std::make_shared<SharingHud>();
    s.hud->showWithText(s.activityText);
}

void SharingKit::sharerDidFinish(const Sharer&) { hideActivity(); }
void SharingKit::sharerDidCancel(const Sharer&) { hideActivity(); }

void SharingKit::sharerDidFail(const Sharer& sharer) {
    // The activity box goes away before the alert comes up.
    hideActivity();
    showFailureAlert(sharer);
}

bool SharingKit::isActivityShown() { return state().activityShown; }
std::string SharingKit::activityText() { return state().activityText; }

void SharingKit::showNotSetUpAlert(const Sharer& sharer) {
    ui::Alert::show(sharer.sharerTitle(), localizedFormat("Sharing to %@ is not set up in this copy.", sharer.sharerTitle()),
                    LocalizedStrings::get("Close"));
}

void SharingKit::showOfflineAlert(const Sharer& sharer, bool queued) {
    std::string message = queued ? LocalizedStrings::get("You are offline. It will be shared the next time the application starts online.")
                                 : localizedFormat("You must be online to share to %@.", sharer.sharerTitle());
    ui::Alert::show(LocalizedStrings::get("Offline"), message, LocalizedStrings::get("Close"));
}

void SharingKit::showFailureAlert(const Sharer& sharer) {
    const auto& error = sharer.lastError();
    // An error with an empty description gets the generic text as well.
    std::string message = error && !error->description.empty() ? error->description
                                                                : LocalizedStrings::get("There was an error while sharing.");
    ui::Alert::show(LocalizedStrings::get("Error"), message, LocalizedStrings::get("Close"));
}

std::string SharingKit::offlineQueuePath() { return FileUtil::join(Paths::caches(), "SharingQueue.plist"); }

bool SharingKit::addToOfflineQueue(const ShareItem& item, const std::string& className) {
    std::string path = offlineQueuePath();
    Array entries;
    // A missing file is simply an empty queue; only a file that exists but cannot be read as a
    // list counts as damaged.
    if (FileUtil::exists(path)) {
        if (auto stored = readQueue(path)) entries = std::move(*stored);
        else Log::line("sharing kit: the offline queue was damaged; it starts afresh");
    }
    // The sharer is stored by name and made again when the queue is flushed. The whole file is
    // rewritten for each added share.
    entries.push_back(Value::dictionary({{"sharer", className}, {"item", item.toValue()}}));
    std::string error;
    if (!FileUtil::createDirectories(Paths::caches(), &error) ||
        !PropertyList::writeFile(path, Value(entries), PropertyList::Format::Binary, &error)) {
        Log::line("sharing kit: could not queue a share: " + error);
        return false;
    }
    Log::line("sharing kit: a share to " + className + " waits for a connection");
    return true;
}

void SharingKit::flushOfflineQueue() {
    std::string path = offlineQueuePath();
    if (!FileUtil::exists(path)) {
        Log::debug("sharing kit: no shares queued offline");
        return;
    }
    // Read before the connection check, so a damaged file is removed even while offline.
    auto entries = readQueue(path);
    if (!entries) {
        Log::line("sharing kit: the offline queue is damaged; it is removed");
        FileUtil::remove(path);
        return;
    }
    if (net::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() == net::Reachability::NotReachable) {
        Log::line("sharing kit: offline; " + std::to_string(entries->size()) + " queued shares wait");
        return;
    }
    // Removed before sending, so that each share goes once even if a sender queues again.
    std::string error;
    // From here the entries exist only in memory: one that is dropped or refused below is not put
    // back.
    if (!FileUtil::remove(path, &error)) {
        Log::line("sharing kit: the offline queue cannot be removed, so it is not sent: " + error);
        return;
    }
    for (const auto& entry : *entries) {
        std::string name = entry["sharer"].asString();
        auto item = ShareItem::fromValue(entry["item"]);
        // Covers both a value that does not decode and an item that lacks what its kind needs.
        if (!item || !item->isValid()) {
            Log::line("sharing kit: a damaged queued share is dropped");
            continue;
        }
        auto sharer = sharerNamed(name);
        if (!sharer) {
            Log::line("sharing kit: a queued share for the unknown sharer " + name + " is dropped");
            continue;
        }
        // The queue calls send() directly, bypassing share() with its sign-in prompt and form, so
        // the sign-in has to be checked here.
        if (sharer->requiresAuthentication() && !sharer->isAuthorized()) {
            Log::line("sharing kit: signed out of " + name + "; its queued share is dropped");
            continue;
        }
        sharer->setItem(item);
        if (!sharer->send()) Log::line("sharing kit: " + name + " did not take its queued share");
    }
}

void SharingKit::resetForTesting() {
    auto& s = state();
    s.factories.clear();
    s.defaultFavorites.clear();
    s.menuTitle = nullptr;
    // Comes before the reset, because the box must still be there to be taken off its window.
    // Stored favourites and the queue file are left alone.
    hideActivity();
    s.hud.reset();
}

std::string SharingKit::localizedFormat(const std::string& key, const std::string& value) {
    std::string text = LocalizedStrings::get(key);
    // Only the first placeholder is filled: "Sending to %@..." with "Mail" becomes "Sending to
    // Mail...". A translation without one is returned unchanged.
    size_t at = text.find("%@");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace platform::services
