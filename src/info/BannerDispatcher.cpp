/*
 * Keeps one process-wide banner configuration and renews it from a server on a thread of its own.
 * reloadConfig() loads the configuration into config_, and the picture, link and tap methods ask
 * config() for it anew on each call. A refresh stores the pictures first and the list after them,
 * then reloads on the main thread, and only then posts the update. mutex_ guards config_,
 * bannerEnabled_ and the list file. It is not recursive, so config() and reloadConfig() must be
 * called without holding it, and notifications are posted after it is released.
 */
#include "info/BannerDispatcher.h"

#include "core/base/Globals.h"
#include "core/base/SharedInstance.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Image.h"
#include "platform/ui/UrlOpener.h"

using platform::FileUtil;
using platform::Log;
using platform::Value;

namespace {

const char* const kListName = "banner.plist";
const char* const kListPath = "/original/banner.plist";
// Upper bounds in bytes for a downloaded body: 262144 for the list, 4194304 for one picture.
constexpr int64_t kListLimit = 256 * 1024;
constexpr int64_t kPictureLimit = 4 * 1024 * 1024;

// Every device class's picture keys: the stored list is read by whichever class the next start
// imitates, so a name is checked whatever class downloaded it.
const char* const kPictureKeys[] = {"ipadV", "ipadH", "iphoneV_2x", "iphoneH_2x", "iphoneV_1x", "iphoneH_1x"};

struct DeviceKeys {
    const char* portrait;
    const char* landscape;
    const char* link;
};

DeviceKeys deviceKeys() {
    // The tablet test comes first, so the scale matters only for phones; a scale other than
    // exactly 2 takes the 1x pictures. Both phone classes share one link.
    if (isIpad) return {"ipadV", "ipadH", "banner_open_url_ipad"};
    if (displayScale == 2.0f) return {"iphoneV_2x", "iphoneH_2x", "banner_open_url_iphone"};
    return {"iphoneV_1x", "iphoneH_1x", "banner_open_url_iphone"};
}

// A text of the list; anything else, or an empty text, counts as missing.
std::optional<std::string> text(const Value& value) {
    if (!value.isString() || value.asString().empty()) return std::nullopt;
    return value.asString();
}

// The names in a downloaded list become file names in Caches, beside the catalogue store and the
// settings: only a plain picture name of one folder level, so no other file there can be replaced.
bool isBareName(const std::string& name) {
    // The leading dot rules out "..", hidden files and a bare ".png". "Promo.PNG" passes,
    // "a/b.png" fails on the slash and "banner.plist" on its ending.
    if (name.empty() || name[0] == '.') return false;
    std::string lower;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '_' || c == '-';
        if (!plain) return false;
        lower += char(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
    }
    auto endsWith = [&](const char* suffix) {
        std::string s(suffix);
        // The size test also keeps the subtraction from wrapping round when the name is shorter
        // than the suffix.
        return lower.size() > s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0;
    };
    return endsWith(".png") || endsWith(".jpg") || endsWith(".jpeg");
}

// An absolute http or https address with a host and no spaces or control characters.
bool isWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url) {
        // Without the cast, a platform with signed char would see bytes from 0x80 up as negative
        // and refuse them as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
        lower += char(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
    }
    // start is the length of the scheme, or 0 when the text begins with neither one.
    size_t start = lower.rfind("http://", 0) == 0 ? 7 : lower.rfind("https://", 0) == 0 ? 8 : 0;
    if (start == 0) return false;
    size_t end = lower.find_first_of("/?#", start);
    return (end == std::string::npos ? lower.size() : end) > start;
}

// An empty path, an unreadable file and a root of another type all give none, so the caller can go
// on to its next source.
std::optional<Value> readDictionary(const std::string& path) {
    if (path.empty()) return std::nullopt;
    auto list = platform::PropertyList::readFile(path);
    if (!list || !list->isDictionary()) return std::nullopt;
    return list;
}

}  // namespace

BannerDispatcher& BannerDispatcher::sharedInstance() {
    return SharedInstance<BannerDispatcher>::get([] { return new BannerDispatcher(); },
                                                 [](BannerDispatcher& dispatcher) { dispatcher.init(); });
}

void BannerDispatcher::resetForTesting() { SharedInstance<BannerDispatcher>::forget(); }

BannerDispatcher::~BannerDispatcher() {
    // Destroying a std::thread that is still joinable would terminate the program.
    if (refresh_.joinable()) refresh_.join();
}

void BannerDispatcher::init() {
    // Loaded before the thread starts, so the enabled flag is settled and the refresh has a list
    // to compare addresses with.
    config();
    if (!platform::BuildSettings::get("BannerURL").empty()) refresh_ = std::thread([this] { updateBanner(); });
}

// Takes no lock, so it may be called with mutex_ held, as reloadConfig() does.
std::string BannerDispatcher::writablePath() {
    std::string caches = platform::Paths::caches();
    if (caches.empty()) Log::line("writable directory not found");
    return caches;
}

void BannerDispatcher::reloadConfig() {
    bool changed;
    {
        // Held from the reset to the new value, so no other thread finds config_ empty in between.
        std::lock_guard<std::mutex> lock(mutex_);
        config_.reset();
        std::string dir = writablePath();
        std::optional<Value> list;
        if (!dir.empty()) list = readDictionary(FileUtil::join(dir, kListName));
        if (!list) list = readDictionary(platform::Bundle::pathForResource(kListName));
        // config_ holds a value from here on, even if only an empty dictionary; config() relies on
        // that when it dereferences.
        config_ = list.value_or(Value(platform::Dictionary()));
        const Value& flag = (*config_)[keyBannerEnabled];
        // Only an explicit false disables the banner; a missing flag or one of another type
        // enables it. As bannerEnabled_ starts as false, a first load without the flag counts as a
        // change and is posted.
        bool enabled = !(flag.isBool() && !flag.asBool());
        changed = enabled != bannerEnabled_;
        bannerEnabled_ = enabled;
    }
    if (changed) platform::NotificationCenter::defaultCenter().post(notificationBannerAvailabilityChanged);
}

Value BannerDispatcher::config() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (config_) return *config_;
    }
    // Called with the lock released, since reloadConfig() takes it. Two threads may both get here;
    // the second merely loads again.
    reloadConfig();
    std::lock_guard<std::mutex> lock(mutex_);
    return *config_;
}

// Each early return leaves the stored list and the configuration in force as they were.
void BannerDispatcher::updateBanner() {
    // Trailing slashes are dropped because kListPath begins with one. A setting of slashes alone
    // becomes empty and ends the refresh.
    std::string server = platform::BuildSettings::get("BannerURL");
    while (!server.empty() && server.back() == '/') server.pop_back();
    if (server.empty()) return;

    platform::net::HttpRequest request(server + kListPath);
    request.maxBodyBytes = kListLimit;
    auto reply = platform::net::HttpClient::send(request);
    if (!reply.accepted()) {
        Log::line(std::string("banner list not refreshed: ") +
                  (reply.failed() ? platform::net::describe(reply.error) : "status " + std::to_string(reply.status)));
        return;
    }
    auto remote = platform::PropertyList::parse(reply.body);
    if (!remote || !remote->isDictionary()) {
        Log::line("banner list not refreshed: the downloaded list is unreadable");
        return;
    }
    // The pictures go first: if one fails, the old list stays with its old addresses, so the next
    // refresh sees the difference and tries again.
    if (!storePictures(*remote, config())) return;
    {
        // Keeps reloadConfig(), which reads this file under the same lock, from meeting a
        // half-written list.
        std::lock_guard<std::mutex> lock(mutex_);
        std::string dir = writablePath();
        std::string error;
        if (dir.empty() || !platform::PropertyList::writeFile(FileUtil::join(dir, kListName), *remote,
                                                              platform::PropertyList::Format::Xml, &error)) {
            Log::line("banner list not stored: " + error);
            return;
        }
    }
    // The lock is free again: the main thread takes it to reload, and a cell may ask for its picture
    // there while this thread waits.
    platform::MainThread::callAndWait([this] { reloadConfig(); });
    platform::NotificationCenter::defaultCenter().post(notificationBannerUpdated);
}

// Downloads the device class's pictures whose addresses changed; true when the list may be stored.
bool BannerDispatcher::storePictures(const Value& remote, const Value& current) {
    // All names are checked before the first download, so a refused list leaves no picture behind.
    // A missing name passes here.
    for (const char* key : kPictureKeys) {
        auto name = text(remote[key]);
        if (name && !isBareName(*name)) {
            Log::line("banner list refused: a picture name is not a plain file name");
            return false;
        }
    }
    std::string dir = writablePath();
    if (dir.empty()) return false;
    bool stored = true;
    auto keys = deviceKeys();
    for (const char* key : {keys.portrait, keys.landscape}) {
        std::string addressKey = std::string(key) + "_url";
        auto address = text(remote[addressKey]);
        auto before = text(current[addressKey]);
        // An address missing from the current list never matches, so its picture is fetched.
        if (address && before && *address == *before) continue;
        auto name = text(remote[key]);
        // A list without both pictures of this device class is not stored, yet the loop still
        // tries the other picture.
        if (!address || !name) {
            stored = false;
            continue;
        }
        platform::net::HttpRequest request(*address);
        request.maxBodyBytes = kPictureLimit;
        auto reply = platform::net::HttpClient::send(request);
        // Only bytes that are a picture are kept.
        if (!reply.accepted() || !platform::ui::Image::fromData(reply.body) ||
            !FileUtil::writeFileAtomically(FileUtil::join(dir, *name), reply.body))
            stored = false;
    }
    if (!stored) Log::line("banner list not refreshed: a picture could not be fetched");
    return stored;
}

std::shared_ptr<platform::ui::Image> BannerDispatcher::bannerImageForOrientation(
    platform::ui::InterfaceOrientation orientation) {
    auto keys = deviceKeys();
    auto name = text(config()[platform::ui::isPortrait(orientation) ? keys.portrait : keys.landscape]);
    // Checked again because the bundle's list never went through storePictures().
    if (!name || !isBareName(*name)) return nullptr;
    std::string dir = writablePath();
    if (!dir.empty())
        if (auto image = platform::ui::Image::fromFile(FileUtil::join(dir, *name))) return image;
    return platform::ui::Image::named(*name);
}

std::optional<std::string> BannerDispatcher::bannerURL() {
    auto link = text(config()[deviceKeys().link]);
    if (!link) return std::nullopt;
    if (!isWebAddress(*link)) {
        // Not the address itself: it comes from a downloaded list.
        Log::line("there is a problem with the banner's url: it is no web address");
        return std::nullopt;
    }
    return link;
}

void BannerDispatcher::openBannerURL() {
    if (auto url = bannerURL()) platform::ui::UrlOpener::openURL(*url);
}

void BannerDispatcher::didTapBanner() {
    // One copy serves both the flag and the text, so a reload in between cannot mix two lists.
    Value list = config();
    if (!list["banner_open_require_confirm"].asBool()) {
        openBannerURL();
        return;
    }
    platform::ui::Alert::show("Предупреждение", list["banner_open_confirm_text"].asString(), "Cancel", {"Ok"},
                              [](int index) { sharedInstance().alertViewClickedButtonAtIndex(index); });
}

void BannerDispatcher::alertViewClickedButtonAtIndex(int buttonIndex) {
    // The link is looked up only now, so the list in force at the answer decides what opens, not
    // the one at the tap.
    if (buttonIndex != 0) openBannerURL();
}

bool BannerDispatcher::bannerEnabled() {
    // The lock is needed because a reload may write the flag on another thread.
    std::lock_guard<std::mutex> lock(mutex_);
    return bannerEnabled_;
}
