/*
 * Checks that analytics calls end up as JSON records, one per line, in a local pending file, and
 * that the session key appears neither there nor in the log. The test makes six calls in a fixed
 * order and reads the file back, so the indexes and kinds it checks depend on that order. It then
 * uploads, which moves the records to a second file, and sees a new pending file begin.
 */
#include "platform/services/LocalAnalytics.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/testing/TestSupport.h"

using namespace platform;
using namespace platform::services;

namespace {
// A missing file gives no records. A line that does not parse becomes an empty value instead of
// being skipped, so the count still covers it.
std::vector<Value> records(const std::string& path) {
    std::vector<Value> out;
    std::istringstream in(FileUtil::readFile(path).value_or(""));
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line).value_or(Value()));
    return out;
}
}  // namespace

TEST(LocalAnalytics, WritesEveryCallLocallyAndKeepsTheKeyOut) {
    test::TempHome home;
    Log::Capture log;
    LocalAnalytics analytics("analytics2");
    // No other call passes this text, so finding it in the file or the log would mean that
    // startSession had let it through.
    const std::string key = "0123456789abcdef0123456-01234567-0123-0123-0123-0123456789ab";
    analytics.setAppVersion("1.0.0");
    analytics.startSession(key);
    analytics.setUserId("device-1");
    analytics.logEvent("Открытие карточек", {{"Название сета", "Животные"}, {"Язык интерфейса", "rus"}});
    analytics.logError("Uncaught", "Вылет приложения", "BAD BUNDLE");
    analytics.closeSession();

    auto lines = records(analytics.pendingFilePath());
    ASSERT_EQ(lines.size(), 6u);
    std::vector<std::string> kinds;
    for (const auto& r : lines) kinds.push_back(r["kind"].asString());
    // The session start is recorded in its place even though its key is left out.
    EXPECT_EQ(kinds, (std::vector<std::string>{"version", "session-start", "user", "event", "error", "session-close"}));
    EXPECT_EQ(lines[3]["name"].asString(), "Открытие карточек");
    EXPECT_EQ(lines[3]["parameters"]["Название сета"].asString(), "Животные");
    EXPECT_EQ(lines[4]["detail"].asString(), "BAD BUNDLE");
    EXPECT_TRUE(log.contains("Открытие карточек"));

    EXPECT_EQ(FileUtil::readFile(analytics.pendingFilePath())->find(key), std::string::npos);
    for (const auto& l : log.lines()) EXPECT_EQ(l.find(key), std::string::npos) << l;

    // Upload sends nothing: the batch moves aside and a new one starts.
    analytics.upload();
    EXPECT_FALSE(FileUtil::exists(analytics.pendingFilePath()));
    EXPECT_EQ(records(analytics.uploadedFilePath()).size(), 6u);
    analytics.resumeSession();
    // One record, not seven: the six earlier ones stayed with the uploaded batch.
    EXPECT_EQ(records(analytics.pendingFilePath()).size(), 1u);
}
