#pragma once
// The download of one address into a file, on the calling thread, with its progress. The body is
// streamed to disk (never held in memory) and replaces the file only once it arrived whole. Without an
// internet connection the download ends at once with an error of the domain "NO_INTERNET".

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class FileDownloader {
public:
    struct Error {
        std::string domain;  // "NO_INTERNET", or "HTTP" for a failed exchange
        int code = 0;
        std::string description;  // in general words; never the address
    };
    // After each piece of the body, on the downloading thread.
    using ProgressReport = std::function<void(const FileDownloader&)>;

    FileDownloader(std::string url, std::string filePath);
    FileDownloader(const FileDownloader&) = delete;
    FileDownloader& operator=(const FileDownloader&) = delete;

    // Runs the whole download; returns when it has ended, successfully or not.
    void start(const ProgressReport& report = nullptr);

    bool downloadComplete() const { return downloadComplete_; }
    // Received bytes over the expected length, 0.0 to 1.0; stays 0.0 while the length is unknown, and
    // is 1.0 after a success and 0.0 after a failure.
    float downloadProgress() const { return downloadProgress_; }
    // The announced length; -1 when the server gave none.
    int64_t expectedSize() const { return expectedSize_; }
    int64_t receivedSize() const { return receivedSize_; }
    long statusCode() const { return statusCode_; }
    // Why it failed; only read after the download has ended.
    const std::optional<Error>& error() const { return connectionError_; }

private:
    std::string url_;
    std::string filePath_;
    std::atomic<bool> downloadComplete_{false};
    std::atomic<float> downloadProgress_{0};
    std::atomic<int64_t> expectedSize_{-1};
    std::atomic<int64_t> receivedSize_{0};
    std::atomic<long> statusCode_{0};
    std::optional<Error> connectionError_;
};
