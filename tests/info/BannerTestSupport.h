#pragma once
// A fresh home and dispatcher per test, the device class as the start-up sets it, pictures of known
// sizes, a recording address opener, and the refresh run on a worker while the main loop turns.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/base/Globals.h"
#include "info/BannerDispatcher.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Image.h"
#include "support/EnvScope.h"
#include "support/RecordingServices.h"

namespace bannertest {

using platform::Value;

// A PNG of one colour; its width tells the pictures apart.
inline std::string png(int width, int height = 10) {
    platform::ui::Bitmap bitmap(width, height);
    for (int i = 0; i < width * height; ++i) {
        uint8_t* p = bitmap.data() + 4 * i;
        p[0] = 200, p[1] = 40, p[2] = 40, p[3] = 255;
    }
    return bitmap.makeImage()->pngData();
}

inline double widthOf(const std::shared_ptr<platform::ui::Image>& image) { return image ? image->size().width : 0; }

// Counts a notification, from whatever thread posts it.
class Counter {
public:
    explicit Counter(const char* name)
        : token_(platform::NotificationCenter::defaultCenter().addObserver(
              name, nullptr, [this](const platform::Notification&) { ++count_; })) {}
    int count() const { return count_; }

private:
    std::atomic<int> count_{0};
    platform::ObserverToken token_;
};

enum class DeviceClass { Tablet, Phone, Phone2x };

inline void setDevice(DeviceClass device) {
    isIpad = device == DeviceClass::Tablet;
    displayScale = device == DeviceClass::Phone ? 1.0f : 2.0f;
}

class BannerTest : public ::testing::Test {
protected:
    BannerTest() { setDevice(DeviceClass::Tablet); }
    ~BannerTest() override {
        BannerDispatcher::resetForTesting();
        isIpad = ipad_;
        displayScale = scale_;
    }

    std::string caches(const std::string& name = "") const { return home.caches() + "/" + name; }
    void store(const Value& list) { ASSERT_TRUE(platform::PropertyList::writeFile(caches("banner.plist"), list)); }
    void storePicture(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(platform::FileUtil::writeFileAtomically(caches(name), bytes));
    }
    std::optional<Value> stored() const { return platform::PropertyList::readFile(caches("banner.plist")); }
    // Everything under Caches, as relative paths.
    std::vector<std::string> cachedFiles() const {
        std::vector<std::string> files;
        platform::FileUtil::walk(home.caches(), [&](const std::string& path, bool) {
            files.push_back(path);
            return true;
        });
        return files;
    }

    // The refresh on a worker, as the dispatcher's own thread runs it, while the main loop turns.
    void refresh(BannerDispatcher& dispatcher, const std::function<void()>& onEachTurn = nullptr) {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            dispatcher.updateBanner();
            done = true;
        });
        bool finished = platform::test::pumpUntil(
            [&] {
                if (onEachTurn) onEachTurn();
                return done.load();
            },
            30);
        worker.join();
        platform::test::pumpMainLoop();  // the cells' rebuilds posted by the refresh
        EXPECT_TRUE(finished);
    }

    platform::test::TempHome home;
    testsupport::EnvScope server_{"ALPHABET_CARDS_BANNER_URL", std::nullopt};
    testsupport::OpenerScope openerScope_;
    std::shared_ptr<testsupport::RecordingOpener> opener = openerScope_.opener;

private:
    bool ipad_ = isIpad;
    float scale_ = displayScale;
};

// A bundle folder of the test's own for the lifetime of the object.
class BundleScope {
public:
    BundleScope() : env_("ALPHABET_CARDS_BUNDLE", dir_.path()) { reload(); }
    std::string file(const std::string& name) const { return dir_.file(name); }

private:
    static void reload() {
        platform::Paths::reload();
        platform::Bundle::reload();
    }
    struct ReloadOnExit {
        ~ReloadOnExit() { reload(); }
    };
    platform::test::TempDir dir_;
    ReloadOnExit reloadOnExit_;  // after the variable is restored
    testsupport::EnvScope env_;
};

}  // namespace bannertest
