#pragma once
// The crash breadcrumb in the user defaults: the screen or step last entered and when, with an
// optional detail. Every main screen writes it when it comes on screen; after a crash the next
// start sends it with the crash report.

#include <string>

class CrashBreadcrumb {
public:
    static constexpr const char* kLastRanBlockKey = "lastRanBlock";
    static constexpr const char* kCrashDateKey = "crashDate";
    static constexpr const char* kCrashAddInfoKey = "crashAddInfo";

    // Stores the text and now, removes the detail unless keepDetail (the main menu keeps it),
    // and synchronises the user defaults.
    static void enter(const std::string& lastRanBlock, bool keepDetail = false);
    // Stores a detail of the current step (the book view's drawing errors) and synchronises.
    static void setDetail(const std::string& crashAddInfo);

    // What the crash upload reports: the text, followed by " [[detail]]" when there is a detail.
    static std::string errorText();
};
