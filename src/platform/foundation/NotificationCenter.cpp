/*
 * Delivers named notifications synchronously on the posting thread. A post collects the matching
 * entries under the center's mutex, then runs their handlers with no lock held, so a handler may
 * post, add or remove observers. Removal takes entries off the list, marks them and waits for
 * deliveries on other threads; once it returns, no other thread is inside the handler. A token
 * removes its single entry by id, while entries with an owner stay until removed by owner.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <condition_variable>
#include <thread>

namespace platform {

// One registration, shared by the list and by posts under way, so it can outlive its removal. m
// guards removed and delivering; the fields above it are set before the entry joins the list and
// do not change afterwards.
struct NotificationCenter::Entry {
    uint64_t id;
    const void* owner;
    std::string name;
    const void* sender;
    Handler handler;

    std::mutex m;
    std::condition_variable idle;
    bool removed = false;
    std::vector<std::thread::id> delivering;  // one element per delivery in flight
};

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed, so tokens released during program exit still find it.
    static auto* center = new NotificationCenter();
    return *center;
}

uint64_t NotificationCenter::add(const void* owner, const std::string& name, const void* sender, Handler handler) {
    auto e = std::make_shared<Entry>();
    e->owner = owner;
    e->name = name;
    e->sender = sender;
    e->handler = std::move(handler);
    std::lock_guard<std::mutex> lock(mutex_);
    e->id = nextId_++;
    entries_.push_back(e);
    return e->id;
}

ObserverToken NotificationCenter::addObserver(const std::string& name, const void* sender, Handler handler) {
    // With a null owner the entry is out of reach of removeObserver, which ignores null; the token
    // is what removes it.
    return ObserverToken(this, add(nullptr, name, sender, std::move(handler)));
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, const void* sender,
                                     Handler handler) {
    add(owner, name, sender, std::move(handler));
}

void NotificationCenter::removeIf(const std::function<bool(const Entry&)>& match) {
    std::vector<std::shared_ptr<Entry>> removed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Gathers the matches at the end while the others keep their registration order, which is
        // also the order of delivery.
        auto it = std::stable_partition(entries_.begin(), entries_.end(), [&](const auto& e) { return !match(*e); });
        removed.assign(it, entries_.end());
        entries_.erase(it, entries_.end());
    }
    auto me = std::this_thread::get_id();
    for (auto& e : removed) {
        // mutex_ is already released here, because the handler being waited for may need the
        // center itself.
        std::unique_lock<std::mutex> lock(e->m);
        // Set before waiting, so a post that has already collected this entry skips it and no new
        // delivery can start.
        e->removed = true;
        // Wait for deliveries on other threads; one on this thread (removal from inside the handler) is fine.
        e->idle.wait(lock, [&] {
            return std::all_of(e->delivering.begin(), e->delivering.end(), [&](auto id) { return id == me; });
        });
    }
}

void NotificationCenter::removeObserver(const void* owner) {
    if (!owner) return;
    removeIf([&](const Entry& e) { return e.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    if (!owner) return;
    removeIf([&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void NotificationCenter::post(const std::string& name, const void* object, const Value& userInfo) {
    std::vector<std::shared_ptr<Entry>> targets;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // An empty name matches every notification and a null sender every object.
        for (const auto& e : entries_)
            if ((e->name.empty() || e->name == name) && (!e->sender || e->sender == object)) targets.push_back(e);
    }
    Notification n{name, object, userInfo};
    auto me = std::this_thread::get_id();
    for (auto& e : targets) {
        {
            std::lock_guard<std::mutex> lock(e->m);
            // Test and registration happen under one lock, so either this post sees the removal or
            // the removal sees this delivery and waits.
            if (e->removed) continue;
            e->delivering.push_back(me);
        }
        e->handler(n);
        {
            std::lock_guard<std::mutex> lock(e->m);
            // Erases one element only: a handler that posts again can have the same thread listed
            // twice, and the outer delivery is still running.
            e->delivering.erase(std::find(e->delivering.begin(), e->delivering.end(), me));
        }
        e->idle.notify_all();
    }
}

ObserverToken::ObserverToken(ObserverToken&& other) noexcept : center_(other.center_), id_(other.id_) {
    // Emptied so that just one token removes the entry.
    other.center_ = nullptr;
    other.id_ = 0;
}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        // Ends the registration held so far, which would otherwise stay with no token to remove
        // it. This may wait for a running handler.
        reset();
        center_ = other.center_;
        id_ = other.id_;
        other.center_ = nullptr;
        other.id_ = 0;
    }
    return *this;
}

ObserverToken::~ObserverToken() { reset(); }

void ObserverToken::reset() {
    if (center_ && id_) {
        uint64_t id = id_;
        center_->removeIf([id](const NotificationCenter::Entry& e) { return e.id == id; });
    }
    center_ = nullptr;
    id_ = 0;
}

}  // namespace platform
