/*
 * Carries out one HTTP exchange per call on a libcurl easy handle, keeping the body in memory for
 * send() or streaming it to a file for download(). Both fill an Exchange and give it to perform(),
 * which checks the address, sets the options and runs the transfer. While it runs, libcurl hands
 * header lines and body pieces to onHeader() and onBody() on the same thread. Returning 0 from
 * onBody() stops libcurl but gives no cause, so a flag in the Exchange tells perform() which error
 * to report.
 */
#include "platform/net/CurlTransport.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/foundation/FileUtil.h"

namespace platform::net {

namespace {

struct Exchange {
    CURL* curl = nullptr;
    HttpResponse response;
    int fd = -1;  // download target, or -1 to keep the body in memory
    int64_t maxBodyBytes = 0;  // in memory only; 0: no limit
    bool writeFailed = false;
    bool tooLarge = false;
    bool callbackFailed = false;
    const DownloadProgress* progress = nullptr;
};

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Gets one whole header line per call, not zero-terminated, hence the explicit length.
// "Content-Type: text/html\r\n" becomes the pair "Content-Type", "text/html"; the blank line that
// ends the headers has no colon and is skipped. Repeated names stay separate entries.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    size_t total = size * count;
    std::string line = trim(std::string(data, total));
    // A status line starts a new answer (after a redirect or an interim 1xx): keep only the last one's headers.
    if (line.rfind("HTTP/", 0) == 0) {
        ex->response.headers.clear();
    } else if (size_t colon = line.find(':'); colon != std::string::npos && colon > 0) {
        ex->response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    return total;
}

// write() may take fewer bytes than offered: if 600 of 1000 are taken, the next round offers the
// remaining 400. On false, part of the data may already be in the file.
bool writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        length -= size_t(n);
    }
    return true;
}

// Stores one piece of the body, then counts it, then reports it, so a refused piece is missing
// from receivedLength and the progress callback hears of bytes already stored.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    size_t total = size * count;
    if (ex->fd >= 0) {
        if (!writeAll(ex->fd, data, total)) {
            ex->writeFailed = true;
            return 0;  // makes curl stop with a write error
        }
    } else {
        // Refused as soon as the announced or the received length passes the limit, never truncated.
        curl_off_t announced = -1;
        // The announced length is asked for until a first byte is kept; after that the running sum
        // decides. With a limit of 100, an announced 500 is refused at once, while an unannounced
        // reply (-1) passes until 80 stored and 30 new bytes would make 110. Exactly 100 is
        // accepted.
        if (ex->maxBodyBytes > 0 && ex->response.body.empty())
            curl_easy_getinfo(ex->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (ex->maxBodyBytes > 0 &&
            (int64_t(announced) > ex->maxBodyBytes || int64_t(ex->response.body.size() + total) > ex->maxBodyBytes)) {
            ex->tooLarge = true;
            return 0;
        }
        ex->response.body.append(data, total);
    }
    ex->response.receivedLength += int64_t(total);
    if (ex->progress && *ex->progress) {
        curl_off_t expected = -1;
        curl_easy_getinfo(ex->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        try {
            (*ex->progress)(ex->response.receivedLength, int64_t(expected));
        } catch (...) {
            // An exception must not cross libcurl's C frames.
            ex->callbackFailed = true;
            return 0;
        }
    }
    return total;
}

// A body cut short (CURLE_PARTIAL_FILE) falls under the default. A status such as 404 is no error
// here, since CURLOPT_FAILONERROR is not set.
HttpError errorFor(CURLcode code) {
    switch (code) {
        case CURLE_OK: return HttpError::None;
        case CURLE_URL_MALFORMAT: return HttpError::BadURL;
        case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::UnsupportedScheme;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT: return HttpError::CouldNotConnect;
        case CURLE_OPERATION_TIMEDOUT: return HttpError::TimedOut;
        case CURLE_TOO_MANY_REDIRECTS: return HttpError::TooManyRedirects;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR: return HttpError::SecureConnection;
        case CURLE_WRITE_ERROR: return HttpError::FileWrite;
        default: return HttpError::Transport;
    }
}

void fail(HttpResponse& r, HttpError error, const std::string& text) {
    r.error = error;
    r.errorText = text;
}

// Only http and https, checked before libcurl sees the address (and again for redirects below).
bool checkAddress(const std::string& url, HttpResponse& r) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
    // CURLU_NON_SUPPORT_SCHEME lets the parser accept schemes libcurl does not know, so they are
    // reported below as UnsupportedScheme and not as a malformed address.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        fail(r, HttpError::BadURL, "malformed address");
        return false;
    }
    char* scheme = nullptr;
    if (curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
        fail(r, HttpError::BadURL, "address without a scheme");
        return false;
    }
    std::string s = scheme;
    curl_free(scheme);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (s != "http" && s != "https") {
        fail(r, HttpError::UnsupportedScheme, "only http and https are allowed");
        return false;
    }
    return true;
}

long millis(double seconds) { return long(std::llround(seconds * 1000.0)); }

// The caller sets fd, maxBodyBytes and progress beforehand and finds the outcome in ex.response.
// An early return leaves status 0 and expectedLength -1. The global set-up sits behind call_once
// because requests may start on several threads together.
void perform(const HttpRequest& request, Exchange& ex) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResponse& r = ex.response;
    if (!checkAddress(request.url, r)) return;

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        fail(r, HttpError::Transport, "could not start a transfer");
        return;
    }
    CURL* c = curl.get();
    ex.curl = c;

    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, long(std::max(0, request.maxRedirects)));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads; no SIGALRM for time-outs

    // Connecting may not outlast the whole exchange: timeout 5 with connectTimeout 10 gives 5000
    // ms for both. With timeout 0 the connect limit stays at 10000 ms and libcurl's default, no
    // overall limit, applies.
    double connect = request.connectTimeout > 0 ? request.connectTimeout : 10;
    if (request.timeout > 0) {
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, millis(request.timeout));
        connect = std::min(connect, request.timeout);
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, millis(connect));
    // Idle means slower than 1 byte per second for this many seconds. libcurl takes whole seconds
    // and reads 0 as "off", so the value is rounded up: 0.4 becomes 1, 2.3 becomes 3.
    if (request.idleTimeout > 0) {
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(std::max(1.0, std::ceil(request.idleTimeout))));
    }

    struct curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip before larger bodies.
    headers = curl_slist_append(headers, "Expect:");
    // libcurl keeps the pointer and does not copy the list, so the list must live until
    // curl_easy_perform() has returned.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

    std::string method = request.method;
    std::transform(method.begin(), method.end(), method.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
    if (method == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else {
        // CURLOPT_CUSTOMREQUEST changes just the method word, while CURLOPT_POST makes libcurl
        // send a body. PUT with a body is thus a POST under another name, and DELETE without one a
        // GET under another name.
        if (method != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (method == "POST" || !request.body.empty()) {
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            // Not copied either: request.body must stay unchanged during the transfer. The
            // explicit size lets it contain zero bytes.
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        }
    }

    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &ex);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &ex);

    CURLcode code = curl_easy_perform(c);

    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    curl_off_t expected = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    r.expectedLength = int64_t(expected);

    // The flags go before libcurl's own code: a refused piece ends as CURLE_WRITE_ERROR, which
    // errorFor() would call FileWrite even for a reply kept in memory. curl_easy_strerror() gives
    // a fixed text for each code, without the address.
    if (ex.tooLarge) {
        r.body.clear();  // the part that arrived is no answer
        fail(r, HttpError::TooLarge, "the reply is longer than allowed");
    } else if (ex.writeFailed) {
        fail(r, HttpError::FileWrite, "could not write the downloaded file");
    } else if (ex.callbackFailed) {
        fail(r, HttpError::Transport, "the progress callback failed");
    } else if (code != CURLE_OK) {
        fail(r, errorFor(code), curl_easy_strerror(code));
    }
}

}  // namespace

CurlTransport::CurlTransport() = default;

HttpResponse CurlTransport::send(const HttpRequest& request) {
    Exchange ex;
    ex.maxBodyBytes = request.maxBodyBytes;
    perform(request, ex);
    return std::move(ex.response);
}

HttpResponse CurlTransport::download(const HttpRequest& request, const std::string& filePath,
                                     const DownloadProgress& progress) {
    Exchange ex;
    ex.progress = &progress;
    std::filesystem::path target(filePath);
    if (target.has_parent_path()) FileUtil::createDirectories(target.parent_path().string());
    std::string temp = filePath + ".partXXXXXX";
    // mkostemp() writes the real name over the X's in temp, which the rename and unlink below rely
    // on. The file lies in the target's folder because rename() cannot cross file systems.
    ex.fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (ex.fd < 0) {
        fail(ex.response, HttpError::FileWrite, "could not create the download file");
        return std::move(ex.response);
    }
    perform(request, ex);
    // Flushed before the rename, so that a crash does not leave filePath naming a file whose bytes
    // never reached the disk. The later steps report their failure only when no error is set yet,
    // so the first cause is kept.
    bool flushed = ::fsync(ex.fd) == 0;
    ::close(ex.fd);
    if (!ex.response.failed() && !flushed) fail(ex.response, HttpError::FileWrite, "could not write the downloaded file");
    if (!ex.response.failed() && std::rename(temp.c_str(), filePath.c_str()) != 0)
        fail(ex.response, HttpError::FileWrite, "could not move the downloaded file into place");
    if (ex.response.failed()) ::unlink(temp.c_str());
    return std::move(ex.response);
}

}  // namespace platform::net
