#pragma once
// Reports to the maker's statistics server: every start is recorded (time and connection) and the
// records go out as one JSON request whenever a start finds a connection; a pending crash report is
// sent once as a multipart form with the crash breadcrumb. Both addresses are build settings
// ("StatisticsURL", "CrashReportURL"), used as they stand; without them nothing is sent and
// everything stays for later. Failures are logged and otherwise ignored.

#include <cstdint>
#include <string>

class StartStatistics {
public:
    static constexpr const char* kStatisticsKey = "statistics";
    // The longest answer of either server kept: only its status is read.
    static constexpr int64_t kMaxReplyBytes = 64 << 10;

    // The hardware model ("x86_64").
    static std::string getMachine();

    // Records one start with its reachability status (0 offline, 1 Wi-Fi, 2 mobile) and, when online,
    // sends the records. Blocks for the request: call it on a background thread.
    static void addStatistics(int reachabilityStatus);
    // The same on a new background thread (start-up).
    static void startAddStatistics(int reachabilityStatus);

    // One request with the records (a JSON array as text); answers whether the server accepted it
    // (any 2xx). Only then are the records removed.
    static bool sendStatistics(const std::string& records);

    // Main thread. Sends the crash reporter's pending report with the breadcrumb; the report is
    // purged when the server accepted it and otherwise stays for the next online start.
    static void handleCrashReport();

    // "HH:mm dd.MM.yyyy" in the local time zone.
    static std::string formatStartDate(double secondsSince1970);
    // "yyyy-MM-dd HH:mm:ss +0000".
    static std::string formatCrashDate(double secondsSince1970);
};
