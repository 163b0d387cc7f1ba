/*
 * Holds one card set's data and moves it through its download states, reporting to a delegate. The
 * texts, folder, cards and delegate go through fieldsMutex_, the flags are atomics, and the
 * picture fetch has shopMutex_. Setting the downloaded or in-progress flag recomputes the state
 * and then reports. download() hands the archive work to the catalogue, while
 * getShopImageAndReport fetches the carousel picture on a thread of its own and answers on the
 * main thread. Both take shared_from_this, so a set must be owned by a shared_ptr.
 */
#include "core/catalogue/CardSet.h"

#include <exception>
#include <thread>

#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/catalogue/CardSetsManager.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Paths.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Alert.h"

CardSet::CardSet() { cards_.reserve(33); }
CardSet::~CardSet() = default;

int CardSet::languageForCode(const std::string& code) { return code == "ru" ? 1 : 2; }

std::string CardSet::languageAsString() const { return language_ == 1 ? "ru" : "en"; }

std::string CardSet::homeFolder() const {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    // Reads setId_ directly, because setId() would lock fieldsMutex_ again and it is not
    // recursive. Identifier 12 gives the Caches path plus "/set12/"; the kept text does not follow
    // a later setSetId until setTemp empties it.
    if (homeFolder_.empty()) homeFolder_ = platform::Paths::caches() + "/set" + setId_ + "/";
    return homeFolder_;
}

std::string CardSet::read(const std::string& field) const {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    return field;
}

void CardSet::write(std::string& field, const std::string& value) {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    field = value;
}

std::string CardSet::setId() const { return read(setId_); }
void CardSet::setSetId(const std::string& setId) { write(setId_, setId); }
std::string CardSet::name() const { return read(name_); }
void CardSet::setName(const std::string& name) { write(name_, name); }
std::string CardSet::desc() const { return read(desc_); }
void CardSet::setDesc(const std::string& desc) { write(desc_, desc); }
std::string CardSet::shopIconURL() const { return read(shopIconURL_); }
void CardSet::setShopIconURL(const std::string& url) { write(shopIconURL_, url); }
std::string CardSet::explicitURL() const { return read(explicitURL_); }
void CardSet::setExplicitURL(const std::string& url) { write(explicitURL_, url); }

void CardSet::setTemp(bool temp) {
    temp_ = temp;
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    homeFolder_.clear();
}

std::shared_ptr<CardSetDelegate> CardSet::delegate() const {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    return delegate_.lock();
}

void CardSet::setDelegate(const std::shared_ptr<CardSetDelegate>& delegate) {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    delegate_ = delegate;
}

void CardSet::report(int state) {
    // The strong pointer keeps the delegate alive for the call, and fieldsMutex_ is free again by
    // then, so the delegate may read the set's fields.
    if (auto d = delegate()) d->cardSetChangedState(*this, state);
}

void CardSet::setState(int state) {
    // The exchange compares and stores in one step, so two threads setting the same new state
    // cause one report. The state starts at 0, so a new set's first refresh counts as a change.
    if (state_.exchange(state) != state) report(state);
}

void CardSet::refreshState() {
    // Downloaded wins over in progress: an installed set that is fetched again stays at 6 rather
    // than going to 5.
    setState(downloaded_ ? kDownloaded : (downloadInProgress_ ? kDownloading : kNotDownloaded));
}

void CardSet::setIsDownloaded(bool downloaded) {
    downloaded_ = downloaded;
    refreshState();
    // Sent even when the state number stays the same; when refreshState did change it, the
    // delegate is called twice.
    report(state_);
}

void CardSet::setDownloadInProgress(bool inProgress) {
    downloadInProgress_ = inProgress;
    refreshState();
    report(state_);
}

void CardSet::setDownloadProgress(float progress) {
    downloadProgress_ = progress;
    report(state_);
}

std::vector<std::shared_ptr<Card>> CardSet::cards() const {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    return cards_;
}

void CardSet::setCards(std::vector<std::shared_ptr<Card>> cards) {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    cards_ = std::move(cards);
}

void CardSet::addOrUpdateCards(const std::vector<std::shared_ptr<Card>>& cards) {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    for (const auto& card : cards) {
        // The old card is erased and the new one goes to the end, so A, B, C updated with B, D
        // becomes A, C, B, D. A card repeated in the input replaces its earlier copy the same way.
        for (auto it = cards_.begin(); it != cards_.end(); ++it) {
            if ((*it)->cardId() != card->cardId()) continue;
            if ((*it)->cardName() == card->cardName() && (*it)->hasCustomAudio()) card->setHasCustomAudio(true);
            cards_.erase(it);
            break;
        }
        cards_.push_back(card);
    }
}

std::shared_ptr<Card> CardSet::cardWithId(const std::string& cardId) const {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    for (const auto& card : cards_)
        if (card->cardId() == cardId) return card;
    return nullptr;
}

void CardSet::clearCards() {
    std::lock_guard<std::mutex> lock(fieldsMutex_);
    cards_.clear();
}

std::shared_ptr<CardsData> CardSet::getCards() const { return CardsData::initWithCards(cards()); }

bool CardSet::hasAtLeastOneCardWithCopyright() const {
    for (const auto& card : cards())
        if (card->copyright()) return true;
    return false;
}

std::string CardSet::shopImageSuffix() {
    const auto& device = platform::Device::current();
    if (device.isTablet()) return "~ipad.png";
    return device.scale() == 2.0 ? "@2x~iphone.png" : "~iphone.png";
}

std::string CardSet::shopImagePath() const { return homeFolder() + "shopImage" + shopImageSuffix(); }

std::string CardSet::ShopPicName() const {
    std::string part;
    // atoi gives 0 for an identifier that does not start with a number, which leaves the part
    // empty: "animals/shopImage~iphone.png" on a phone. Identifier 2 gives
    // "animals/shopImageen~iphone.png".
    switch (std::atoi(setId().c_str())) {
        case 1: part = "ny"; break;
        case 2: part = "en"; break;
        case 3: part = "photo"; break;
        default: break;
    }
    return "animals/shopImage" + part + (platform::Device::current().isTablet() ? "~ipad.png" : "~iphone.png");
}

void CardSet::download() {
    // Flagged before the job starts, so that this start cannot overwrite what the job reports at
    // its end.
    setDownloadInProgress(true);
    setDownloadProgress(0);
    auto& catalogue = CardSetsManager::manager();
    catalogue.runInBackground([self = shared_from_this(), &catalogue] { catalogue.getResourcesForSet(self); });
}

void CardSet::downloadFailed(const std::string& error) {
    setDownloadInProgress(false);
    platform::Log::printf("ERROR DOWNLOADING DATA FOR SET: %s, error: %s", setId().c_str(), error.c_str());
    using platform::LocalizedStrings;
    platform::ui::Alert::show(LocalizedStrings::get("ERROR"), LocalizedStrings::get("CANNOT_GET_SET_DATA"),
                              LocalizedStrings::get("OK"));
}

std::shared_ptr<platform::ui::Image> CardSet::shopImage() const { return platform::ui::Image::fromFile(shopImagePath()); }

bool CardSet::downloadingShopIcon() const {
    std::lock_guard<std::mutex> lock(shopMutex_);
    return downloadingShopIcon_;
}

void CardSet::getShopImageAndReport(ShopImageReport report) {
    if (auto image = shopImage()) {
        report(image);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(shopMutex_);
        reportsWhenShopIconDownloaded_.push_back(std::move(report));
        // The report is queued before this check: a caller who finds a fetch running waits for
        // that one, and only the first caller starts a thread.
        if (downloadingShopIcon_) return;
        downloadingShopIcon_ = true;
    }
    std::thread([self = shared_from_this()] { self->downloadShopImage(); }).detach();
}

void CardSet::downloadShopImage() {
    std::shared_ptr<platform::ui::Image> image;
    try {
        std::string suffix = shopImageSuffix();
        platform::net::HttpRequest request(shopIconURL() + suffix);
        request.maxBodyBytes = kMaxShopImageBytes;
        auto response = platform::net::HttpClient::send(request);
        image = platform::ui::Image::fromData(response.body, suffix.find("@2x") != std::string::npos ? 2 : 1);
        if (image) {
            std::string error;
            // A failed write costs only the stored copy: the image still goes to the waiting
            // callers, and a later request fetches it again.
            if (!platform::FileUtil::writeFileAtomically(homeFolder() + "shopImage" + suffix, response.body, &error))
                platform::Log::printf("set %s: carousel picture not stored: %s", setId().c_str(), error.c_str());
        } else if (response.failed()) {
            platform::Log::printf("Tune icon download failed: %s", response.errorText.c_str());
        }
    } catch (const std::exception& e) {
        platform::Log::printf("Tune icon download failed: %s", e.what());
        image.reset();
    }
    // Always completed, so that the next request can fetch again.
    platform::MainThread::callAndWait([this, &image] { completeDownload(image); });
}

void CardSet::completeDownload(std::shared_ptr<platform::ui::Image> image) {
    std::vector<ShopImageReport> waiting;
    {
        std::lock_guard<std::mutex> lock(shopMutex_);
        // The list is taken and the flag lowered under one lock, so a new request either is in
        // this list or starts its own fetch. The reports run after the lock is released, as they
        // may ask for the picture again.
        waiting.swap(reportsWhenShopIconDownloaded_);
        downloadingShopIcon_ = false;
    }
    if (!image) return;
    for (auto& report : waiting) report(image);
}
