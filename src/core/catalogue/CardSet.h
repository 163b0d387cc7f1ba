#pragma once
// One card set of the catalogue: identity and display data, the viewers' flags, the addresses of its
// archive and of its carousel picture, its cards, its folder in Caches and its download state.
//
// Locks. lock() is the set's own lock, held by the update of a staging set while it walks its cards;
// when the catalogue's lock is needed too, this one is taken first. The installation of an archive
// reports with no lock held and keeps a second installation of the set waiting by other means
// (SetInstaller). Nothing here takes it: field reads and writes (folder, name, state, cards) and the carousel picture's bookkeeping have
// small locks of their own that are never held while calling out, so the main thread never waits for
// a set whose installation runs.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/catalogue/CardSetDelegate.h"
#include "platform/ui/Image.h"

class Card;
class CardsData;

// Keys of a catalogue entry; the first twelve are also the columns of the database's `sets` table.
inline constexpr const char* setIdKey = "id";
inline constexpr const char* setNameKey = "name";
inline constexpr const char* setDescriptionKey = "description";
inline constexpr const char* setIsDownloadedKey = "downloaded";
inline constexpr const char* setIsTemporaryKey = "temporarySet";
inline constexpr const char* setLanguage = "language";
inline constexpr const char* setShopIconURLKey = "shopURL";
inline constexpr const char* setIsAvailable = "available";
inline constexpr const char* setSupportsPortrait = "supportsPortrait";
inline constexpr const char* setSupportsLandscape = "supportsLandscape";
inline constexpr const char* setIsFullscreen = "isFullscreen";
inline constexpr const char* setExplicitURL = "explicitURL";
inline constexpr const char* setExplicitURLPad = "URLPad";
inline constexpr const char* setExplicitURLPhoneRetina = "URLPhoneRetina";
inline constexpr const char* setExplicitURLPhone = "URLPhone";
inline constexpr const char* setNotAvailableKey = "notAvailable";
inline constexpr const char* setCardsKey = "cards";

class CardSet : public std::enable_shared_from_this<CardSet> {
public:
    enum State : int { kNotDownloaded = 4, kDownloading = 5, kDownloaded = 6 };

    CardSet();
    ~CardSet();
    CardSet(const CardSet&) = delete;
    CardSet& operator=(const CardSet&) = delete;

    // 1 for "ru", 2 for anything else.
    static int languageForCode(const std::string& code);
    std::string languageAsString() const;

    // Caches + "/set" + identifier + "/", built on first use and kept until setTemp.
    std::string homeFolder() const;

    std::string setId() const;
    void setSetId(const std::string& setId);
    std::string name() const;
    void setName(const std::string& name);
    std::string desc() const;
    void setDesc(const std::string& desc);
    std::string shopIconURL() const;
    void setShopIconURL(const std::string& url);
    // The archive's address for this device class; empty: ask the set server.
    std::string explicitURL() const;
    void setExplicitURL(const std::string& url);

    int language() const { return language_; }
    void setLanguage(int language) { language_ = language; }
    bool available() const { return available_; }
    void setAvailable(bool available) { available_ = available; }
    bool supportsLandscape() const { return supportsLandscape_; }
    void setSupportsLandscape(bool value) { supportsLandscape_ = value; }
    bool supportsPortrait() const { return supportsPortrait_; }
    void setSupportsPortrait(bool value) { supportsPortrait_ = value; }
    bool isFullscreen() const { return isFullscreen_; }
    void setIsFullscreen(bool value) { isFullscreen_ = value; }

    // A staging set: a downloaded set's newer card list, waiting for its media. Setting the flag drops the
    // kept folder, so that the folder follows the identifier again.
    bool temp() const { return temp_; }
    void setTemp(bool temp);

    // Download state, 4, 5 or 6, and its reports to the delegate on the calling thread.
    int state() const { return state_; }
    void setState(int state);
    void refreshState();
    bool isDownloaded() const { return downloaded_; }
    void setIsDownloaded(bool downloaded);
    bool downloadInProgress() const { return downloadInProgress_; }
    void setDownloadInProgress(bool inProgress);
    float downloadProgress() const { return downloadProgress_; }
    void setDownloadProgress(float progress);

    // Not owned.
    std::shared_ptr<CardSetDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<CardSetDelegate>& delegate);

    // Cards, in set order; each card refers back to this set without owning it.
    std::vector<std::shared_ptr<Card>> cards() const;
    void setCards(std::vector<std::shared_ptr<Card>> cards);
    // Replaces cards of the same identifier (a recording mark passes on when the names agree) and appends
    // the new ones, in the given order, after the untouched cards.
    void addOrUpdateCards(const std::vector<std::shared_ptr<Card>>& cards);
    std::shared_ptr<Card> cardWithId(const std::string& cardId) const;
    void clearCards();
    // A new deck over the cards.
    std::shared_ptr<CardsData> getCards() const;
    bool hasAtLeastOneCardWithCopyright() const;

    // The carousel picture stored in the folder for this device class, and the bundle's placeholder.
    std::string shopImagePath() const;
    static std::string shopImageSuffix();
    std::string ShopPicName() const;
    std::shared_ptr<platform::ui::Image> shopImage() const;
    // Main thread. Gives the stored picture at once; otherwise fetches it from shopIconURL (one fetch for
    // any number of waiting callers), stores it, and gives it to every waiting caller in order on the
    // main thread. A fetch that brings no picture answers nobody; the next request tries again.
    using ShopImageReport = std::function<void(std::shared_ptr<platform::ui::Image>)>;
    // The largest carousel picture fetched; a longer answer brings no picture.
    static constexpr int64_t kMaxShopImageBytes = 4 << 20;
    void getShopImageAndReport(ShopImageReport report);
    bool downloadingShopIcon() const;

    // Starts the download and installation of the archive on a background thread.
    void download();
    // The end of a failed download: back to state 4, the log line and the alert.
    void downloadFailed(const std::string& error);

    // The set's own lock (see above).
    std::recursive_mutex& lock() const { return lock_; }

private:
    void report(int state);
    void downloadShopImage();
    void completeDownload(std::shared_ptr<platform::ui::Image> image);
    std::string read(const std::string& field) const;
    void write(std::string& field, const std::string& value);

    mutable std::recursive_mutex lock_;
    mutable std::mutex fieldsMutex_;  // the texts, the folder and the cards; never held while calling out
    mutable std::string homeFolder_;
    std::string setId_;
    std::string name_;
    std::string desc_;
    std::string shopIconURL_;
    std::string explicitURL_;
    std::vector<std::shared_ptr<Card>> cards_;
    std::weak_ptr<CardSetDelegate> delegate_;

    mutable std::mutex shopMutex_;  // the carousel picture's fetch
    bool downloadingShopIcon_ = false;
    std::vector<ShopImageReport> reportsWhenShopIconDownloaded_;

    std::atomic<bool> downloaded_{false};
    std::atomic<bool> temp_{false};
    std::atomic<int> language_{0};
    std::atomic<bool> available_{false};
    std::atomic<bool> supportsLandscape_{false};
    std::atomic<bool> supportsPortrait_{false};
    std::atomic<bool> isFullscreen_{false};
    std::atomic<bool> downloadInProgress_{false};
    std::atomic<float> downloadProgress_{0};
    std::atomic<int> state_{0};
};
