#pragma once
// The information screens' tests: a fresh home, the device class as the start-up sets it (the
// window's and the globals'), the interface language, a bundle with files of the test's own over the
// real one, a recording address opener and analytics services that write down their events.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Globals.h"
#include "core/settings/LanguageHandler.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/services/Analytics.h"
#include "platform/testing/TestSupport.h"
#include "support/EnvScope.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingServices.h"

namespace infotest {

using platform::Value;

// The globals that the start-up sets from the device; the test driver configures the device itself.
class DeviceGlobals {
public:
    explicit DeviceGlobals(bool tablet, float scale = 1) {
        isIpad = tablet;
        displayScale = scale;
    }
    ~DeviceGlobals() {
        isIpad = ipad_;
        displayScale = scale_;
    }
    static platform::Device::Idiom idiom(bool tablet) {
        return tablet ? platform::Device::Idiom::Pad : platform::Device::Idiom::Phone;
    }

private:
    bool ipad_ = isIpad;
    float scale_ = displayScale;
};

// 0 Russian, 1 English.
inline void setLanguage(int language) { LanguageHandler::manager().setLanguage(language); }
inline std::string text(const std::string& key) { return LanguageHandler::manager().stringForKey(key); }

// A bundle folder whose entries link to the real bundle's, except the files the test writes.
class OverlayBundle {
public:
    OverlayBundle() : real_(platform::Bundle::path()), env_(std::in_place, "ALPHABET_CARDS_BUNDLE", dir_.path()) {
        for (const auto& entry : std::filesystem::directory_iterator(real_))
            std::filesystem::create_symlink(entry.path(), dir_.file(entry.path().filename().string()));
        reload();
    }
    ~OverlayBundle() {
        env_.reset();
        reload();
    }
    // Replaces a file of the bundle (the link to the real one goes).
    void write(const std::string& name, const std::string& bytes) {
        std::filesystem::remove(dir_.file(name));
        ASSERT_TRUE(platform::FileUtil::writeFileAtomically(dir_.file(name), bytes));
    }
    void writeList(const std::string& name, const Value& list) { write(name, platform::PropertyList::serialize(list)); }
    // The real string table with texts of the test's own: key -> {Russian, English}.
    void addStrings(const std::map<std::string, std::pair<std::string, std::string>>& texts) {
        Value table = platform::PropertyList::readFile(real_ + "/strings.plist").value_or(Value::dictionary());
        for (const auto& [key, both] : texts) table.set(key, Value::dictionary({{"rus", both.first}, {"eng", both.second}}));
        writeList("strings.plist", table);
    }
    std::string real(const std::string& name) const { return real_ + "/" + name; }

private:
    static void reload() {
        platform::Paths::reload();
        platform::Bundle::reload();
    }
    platform::test::TempDir dir_;
    std::string real_;
    std::optional<testsupport::EnvScope> env_;
};

using testsupport::AnalyticsScope;
using testsupport::RecordingAnalytics;

}  // namespace infotest
