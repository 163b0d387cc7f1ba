#pragma once
// The cross-promotion banner's configuration: "banner.plist" in Caches (the last one downloaded), else
// the bundle's. Once per process the dispatcher refreshes it and its pictures from the banner server
// (the build setting "BannerURL"; empty: no refresh) on a thread of its own, and it answers the
// picture for an orientation, the link and whether the banner is enabled. Made by the first banner
// cell; never destroyed.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/Value.h"
#include "platform/ui/InterfaceOrientation.h"

namespace platform::ui {
class Image;
}

// Both posted with no object: after a refresh was stored (on the refresh thread), and whenever the
// enabled flag changes (on the thread that reloaded the configuration).
inline constexpr const char* notificationBannerUpdated = "bannerUpdated";
inline constexpr const char* notificationBannerAvailabilityChanged = "bannerAvailabilityChanged";
inline constexpr const char* keyBannerEnabled = "bannerEnabled";

class BannerDispatcher {
public:
    static BannerDispatcher& sharedInstance();

    // The caches folder; empty, with a log line, when there is none.
    static std::string writablePath();

    // Loads the stored list, else the bundle's, and updates the enabled flag.
    void reloadConfig();
    // The configuration in force (a dictionary, empty when neither list could be read).
    platform::Value config();
    // The refresh, run once by the first creation on a thread of its own when "BannerURL" is set.
    // Synchronous; call it off the main thread, which it waits for.
    void updateBanner();

    // The stored picture of the device class for the orientation (portrait for 1 and 2, else
    // landscape), else the bundle picture of that name; nullptr when the list names none.
    std::shared_ptr<platform::ui::Image> bannerImageForOrientation(platform::ui::InterfaceOrientation orientation);
    // The device class's link, only as an http or https address.
    std::optional<std::string> bannerURL();
    void openBannerURL();
    // A tap on the banner: asks first when the list wants a confirmation.
    void didTapBanner();
    // The confirmation's answer: 0 is "Cancel".
    void alertViewClickedButtonAtIndex(int buttonIndex);
    bool bannerEnabled();

    // Tests: the next sharedInstance() makes a new dispatcher, after this one's refresh has ended.
    static void resetForTesting();

    BannerDispatcher(const BannerDispatcher&) = delete;
    BannerDispatcher& operator=(const BannerDispatcher&) = delete;
    ~BannerDispatcher();

private:
    BannerDispatcher() = default;
    void init();
    bool storePictures(const platform::Value& remote, const platform::Value& current);

    std::mutex mutex_;
    std::optional<platform::Value> config_;  // none until first loaded
    bool bannerEnabled_ = false;
    std::thread refresh_;
};
