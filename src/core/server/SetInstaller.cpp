/*
 * Downloads and unpacks a card set's archive, and separately completes staging sets card by card.
 * Both jobs hold a claim on their set, so work on one set runs one after another while different
 * sets proceed side by side. The archive path reports trouble by throwing, and getResourcesForSet
 * turns the exception into the set's failed state. The staging path treats a failed card as
 * unfinished and promotes the set only when no card is left over.
 */
#include "core/server/SetInstaller.h"

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>

#include "core/cards/Card.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/server/FileDownloader.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ZipExtractor.h"
#include "platform/net/Reachability.h"

using platform::Log;
using platform::Value;
using Error = SetServerClient::Error;

namespace {

// The sets whose installation or staging update runs. A second job for the same set waits here,
// holding no lock, until the first has ended.
class Claims {
public:
    void acquire(const CardSet* set) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return !busy_.count(set); });
        busy_.insert(set);
    }
    void release(const CardSet* set) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busy_.erase(set);
        }
        // Waiters for different sets share one condition variable, so waking a single one could
        // pick a thread whose set is still busy.
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<const CardSet*> busy_;
};

Claims& claims() {
    // Never destroyed, so a background job still running at exit can release its claim.
    static auto* c = new Claims;
    return *c;
}

// Ties a claim to a scope, so early returns and exceptions release it too. It is not reentrant: a
// second Claim on the same set in the same thread would wait for itself.
class Claim {
public:
    explicit Claim(const CardSet& set) : set_(&set) { claims().acquire(set_); }
    ~Claim() { claims().release(set_); }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

private:
    const CardSet* set_;
};

std::string folderListing(const std::string& folder) {
    std::string names;
    std::error_code ec;
    // The error code keeps a missing folder from throwing; the listing is then "()".
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!names.empty()) names += ", ";
        names += entry.path().filename().string();
    }
    return "(" + names + ")";
}

}  // namespace

SetInstaller::SetInstaller(SetServerClient client) : client_(std::move(client)) {}

std::string SetInstaller::archivePath(const CardSetsManager& catalogue, const CardSet& set) {
    return catalogue.documentsDirectory() + "/resources-" + set.setId() + ".zip";
}

void SetInstaller::getResourcesForSet(const std::shared_ptr<CardSet>& set) {
    auto& catalogue = CardSetsManager::manager();
    {
        // The inner scope gives the claim back before the catalogue is saved, so a waiting job
        // does not wait for the save as well.
        Claim claim(*set);
        try {
            // Tested under the claim: a job that had to wait finds the set installed and only
            // clears the progress flag.
            if (set->isDownloaded()) set->setDownloadInProgress(false);
            else install(*set, catalogue);
        } catch (const std::exception& e) {
            // Nothing is rethrown to the caller, and the catalogue is not saved after a failure.
            set->downloadFailed(e.what());
            return;
        } catch (...) {
            set->downloadFailed("unknown error");
            return;
        }
    }
    catalogue.saveInBackground();
}

std::string SetInstaller::archiveAddress(const std::string& setId) const {
    Value answer = client_.post(client_.setRequest(setId));
    const Value& url = answer[keyZipUrl];
    // A null address passes here and install rejects the empty text; a value of another type fails
    // at once, with its type in the message.
    if (!url.isNull() && !url.isString())
        throw Error("BAD SERVER RESPONSE", "server couldn't return zip url", std::string("set_url is ") + url.typeName());
    return url.asString();
}

void SetInstaller::install(CardSet& set, const CardSetsManager& catalogue) {
    // An address stored on the set wins and spares the request to the server.
    std::string url = set.explicitURL();
    if (url.empty()) url = archiveAddress(set.setId());
    if (url.empty()) throw Error("BAD SERVER RESPONSE", "server couldn't return zip url");

    const std::string archive = archivePath(catalogue, set);
    FileDownloader downloader(url, archive);
    std::optional<double> lastReport;
    downloader.start([&](const FileDownloader& progress) {
        double now = platform::Clock::now();
        // The first report passes because lastReport is empty; later ones need 0.1 seconds between
        // them. Of pieces at 0.00, 0.04 and 0.11 seconds, the second is dropped.
        if (lastReport && now - *lastReport < kProgressInterval) return;
        lastReport = now;
        set.setDownloadProgress(progress.downloadProgress());
    });
    // The checks run from transfer to content: a failed exchange, an empty body, the status, then
    // the unpacking. The thrown reason therefore names the earliest cause.
    if (const auto& error = downloader.error())
        throw Error("NO RESPONSE", "unable to download data from server", error->domain + ", " + error->description);
    if (downloader.receivedSize() == 0) throw Error("BAD SERVER RESPONSE", "server replied with empty data");
    // An error page is no archive, whatever its bytes are.
    long status = downloader.statusCode();
    if (status < 200 || status >= 300)
        throw Error("BAD SERVER RESPONSE", "server replied with bad zip", "status " + std::to_string(status));

    auto unpacked = platform::ZipExtractor::extract(archive, set.homeFolder());
    if (!unpacked.refused.empty()) {
        std::string names;
        for (const auto& name : unpacked.refused) names += (names.empty() ? "" : ", ") + name;
        Log::printf("set %s: archive entries outside the set's folder were not written: %s", set.setId().c_str(),
                    names.c_str());
    }
    if (!unpacked.ok()) throw Error("BAD SERVER RESPONSE", "server replied with bad zip", unpacked.error);

    set.setDownloadInProgress(false);
    set.setIsDownloaded(true);
    // Reached only after success. A throw further up leaves the archive on disk, and the next
    // attempt downloads to the same path.
    platform::FileUtil::remove(archive);
    Log::debug(folderListing(set.homeFolder()));
}

void SetInstaller::uploadUpdatedCardsForSet(const std::shared_ptr<CardSet>& staging) {
    if (!staging->temp()) return;
    auto& catalogue = CardSetsManager::manager();
    auto probe = catalogue.internetReachability();
    // A missing probe counts as no connection.
    if (!probe || probe->currentReachabilityStatus() == 0) return;

    Claim claim(*staging);
    bool complete = true;
    {
        // Held across the card requests, so code that takes this lock cannot change the card list
        // during the loop, but it may wait as long as the network does.
        std::lock_guard<std::recursive_mutex> lock(staging->lock());
        if (!staging->temp()) return;  // an earlier update completed it meanwhile
        for (const auto& card : staging->cards()) {
            if (!card->needsDownload()) continue;
            // A failed card does not end the loop: with one failure among five, four are marked
            // done and a later call asks only for the fifth.
            if (getCardResources(*card)) card->setNeedsDownload(false);
            else complete = false;
        }
    }
    // The promotion waits for the main thread to deliver its notification: not under the set's lock.
    if (complete) catalogue.makeTempSetPersistant(staging);
}

bool SetInstaller::getCardResources(const Card& card) {
    try {
        auto set = card.set();
        if (!set) throw Error("BAD CARD", "the card belongs to no set");
        Value answer = client_.post(client_.cardRequest(set->setId(), card.cardId()));
        // Null means the exchange itself failed; a malformed reply has already thrown inside post.
        if (answer.isNull()) throw Error("NO RESPONSE", "unable to download data from server");
        if (!CardSetsManager::hasCardFiles(card))
            throw Error("BAD SERVER RESPONSE", "the card's files are not in the staging set's folder");
        return true;
    } catch (const std::exception& e) {
        Log::printf("ERROR DOWNLOADING DATA FOR CARD: %s, error: %s", card.cardId().c_str(), e.what());
        return false;
    }
}
