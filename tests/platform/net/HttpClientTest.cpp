/*
 * Sends real requests to a local FixtureServer and checks what HttpClient reports and what the
 * server received. Each test first registers canned replies, then sends, downloads or posts
 * asynchronously. The response keeps two questions apart: failed() tells that no complete answer
 * was obtained, accepted() whether the answer was a good one. Downloads are judged by the target
 * file and its folder as well, since a failure may leave neither a partial nor a temporary file.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Value.h"
#include "platform/testing/TestSupport.h"
#include "support/FixtureServer.h"

using namespace platform;
using namespace platform::net;
using testsupport::FixtureServer;

namespace {

// Lists the top level only, folders included, in no particular order. Callers therefore compare
// the count or a list of one name.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

TEST(HttpClient, PostCarriesMethodHeadersAndBodyAndGetsTheAnswer) {
    FixtureServer server;
    server.route("POST", "/echo", Value::dictionary({{"status", 201},
                                                     {"headers", Value::dictionary({{"X-Reply", "yes"}})},
                                                     {"body", "answer \xd0\xaf"}}));
    HttpRequest request(server.url("/echo?a=1"), "POST");
    request.setHeader("Content-Type", "text/plain");
    request.setHeader("content-type", "application/json");  // replaces, whatever the case
    // The explicit length keeps the zero byte and the text after it: 9 bytes of JSON, the zero and
    // "tail" make 14. Built from the bare literal, the body would end at the zero.
    request.body = std::string("{\"k\":\"v\"}\0tail", 14);

    HttpResponse response = HttpClient::send(request);
    ASSERT_FALSE(response.failed()) << response.errorText;
    EXPECT_EQ(response.status, 201);
    EXPECT_TRUE(response.accepted());
    EXPECT_EQ(response.body, "answer \xd0\xaf");
    EXPECT_EQ(response.header("x-reply"), "yes");
    // Lengths count bytes, not characters: "answer " is 7 and the one Cyrillic letter takes 2, so
    // 9.
    EXPECT_EQ(response.expectedLength, int64_t(response.body.size()));

    auto seen = server.requests("/echo");
    // An ASSERT, because the lines below index seen[0].
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].query, "a=1");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
    EXPECT_EQ(seen[0].body, request.body);
    // An Expect header would have the client wait for an interim reply before sending the body, so
    // none may go out.
    EXPECT_EQ(seen[0].header("Expect"), "");
}

TEST(HttpClient, ErrorStatusesAreAnswersNotFailures) {
    FixtureServer server;
    server.route("GET", "/missing", Value::dictionary({{"status", 404}, {"body", "not here"}}));
    HttpResponse response = HttpClient::send(HttpRequest(server.url("/missing")));
    // A 404 is a complete answer with a readable body, so failed() is false; only accepted() turns
    // it down.
    EXPECT_FALSE(response.failed());
    EXPECT_FALSE(response.accepted());
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, "not here");
}

TEST(HttpClient, FollowsRedirectsAndKeepsTheFinalHeaders) {
    FixtureServer server;
    // The Location is relative and has to be resolved against the request's URL. X-Hop is sent by
    // this first reply alone, so finding it in the final response would mean that headers of
    // several hops were merged.
    server.route("GET", "/old", Value::dictionary({{"status", 302},
                                                   {"headers", Value::dictionary({{"Location", "/new"}, {"X-Hop", "1"}})}}));
    server.route("GET", "/new", Value::dictionary({{"body", "moved here"}}));
    HttpResponse response = HttpClient::send(HttpRequest(server.url("/old")));
    ASSERT_FALSE(response.failed()) << response.errorText;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "moved here");
    EXPECT_EQ(response.header("X-Hop"), "");
}

// A reply body held in memory has a limit: up to it the answer is whole; past it, whether the length is
// announced or not, there is no body and an error. A download to a file is not held in memory.
TEST(HttpClient, ReplyLimitRefusesLongerBodiesWholeAndLeavesDownloadsAlone) {
    constexpr int64_t kLimit = 1000;
    // Describes a reply of count letters "a". The length "auto" announces the size and "none"
    // leaves it out; a chunk of 0 keeps the setting out of the route altogether.
    auto repeated = [](int64_t count, const char* length, int chunk = 0) {
        auto response = Value::dictionary({{"repeat", Value::dictionary({{"text", "a"}, {"count", count}})},
                                           {"length", length}});
        if (chunk) response.set("chunk", chunk);
        return response;
    };
    struct Case {
        const char* path;
        Value response;
        bool accepted;
        int64_t fileBytes;
    };
    // The limit itself is allowed: 1000 bytes pass and 1001 do not. Where no length is announced,
    // the excess is found only as data arrives: ten chunks of 100 fill the limit and the eleventh
    // brings the byte too many.
    const Case cases[] = {
        {"/exact", repeated(kLimit, "auto"), true, kLimit},
        {"/exact-unannounced", repeated(kLimit, "none", 100), true, kLimit},
        {"/over", repeated(kLimit + 1, "auto"), false, kLimit + 1},
        {"/over-unannounced", repeated(kLimit + 1, "none", 100), false, kLimit + 1},
        {"/far-over", repeated(50 * kLimit, "auto"), false, 50 * kLimit},
        // The body of a redirect on the way is no part of the answer.
        {"/hop", Value::dictionary({{"status", 302},
                                    {"headers", Value::dictionary({{"Location", "/exact"}})},
                                    {"repeat", Value::dictionary({{"text", "b"}, {"count", 5 * kLimit}})}}),
         true, kLimit},
    };
    FixtureServer server;
    for (const auto& c : cases) server.route("GET", c.path, c.response);
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest request(server.url(c.path));
        // The download below reuses this request, so it carries the same limit and has to ignore
        // it.
        request.maxBodyBytes = kLimit;
        HttpResponse response = HttpClient::send(request);
        if (c.accepted) {
            ASSERT_FALSE(response.failed()) << response.errorText;
            EXPECT_EQ(response.body, std::string(size_t(kLimit), 'a'));
        } else {
            EXPECT_EQ(response.error, HttpError::TooLarge);
            EXPECT_TRUE(response.body.empty());
            EXPECT_FALSE(response.accepted());
        }
        // The same reply into a file arrives whole.
        std::string file = dir.file(std::string(c.path + 1) + ".bin");
        HttpResponse downloaded = HttpClient::download(request, file);
        ASSERT_FALSE(downloaded.failed()) << downloaded.errorText;
        auto bytes = FileUtil::readFile(file);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(int64_t(bytes->size()), c.fileBytes);
    }
}

TEST(HttpClient, RefusesWhatItMustNotDo) {
    FixtureServer server;
    // The first URL is plain HTTP and only the redirect names a file, so the scheme has to be
    // checked on every hop and not just at the start.
    server.route("GET", "/to-file", Value::dictionary({{"status", 302},
                                                       {"headers", Value::dictionary({{"Location", "file:///etc/passwd"}})}}));
    server.route("GET", "/loop", Value::dictionary({{"status", 302},
                                                    {"headers", Value::dictionary({{"Location", "/loop"}})}}));
    server.route("GET", "/slow", Value::dictionary({{"delay", 3}, {"body", "late"}}));
    // Sends one byte and then pauses for three seconds, so the connection is alive but silent for
    // longer than the idle limit of its case.
    server.route("GET", "/stalls", Value::dictionary({{"repeat", Value::dictionary({{"text", "x"}, {"count", 2}})},
                                                      {"chunk", 1}, {"chunk_delay", 3}}));
    // Announces 1000 bytes and sends 9, then ends. The missing rest must count as a failure, not
    // as a short answer.
    server.route("GET", "/short", Value::dictionary({{"body", "only part"}, {"length", 1000}}));

    struct Case {
        const char* name;
        std::string url;
        double timeout, idle;
        HttpError expected;
    };
    // The two time-out cases are set so that only one limit can fire. "/slow" waits 3 seconds
    // against a total of 0.5 and an idle limit of 30; "/stalls" has an idle limit of 1 and a total
    // of 0, which must not stand in its way.
    const std::vector<Case> cases = {
        {"ftp", "ftp://127.0.0.1/x", 5, 5, HttpError::UnsupportedScheme},
        {"file", "file:///etc/passwd", 5, 5, HttpError::UnsupportedScheme},
        {"no scheme", "127.0.0.1/x", 5, 5, HttpError::BadURL},
        {"garbage", "http://[::1", 5, 5, HttpError::BadURL},
        {"redirect to file", server.url("/to-file"), 5, 5, HttpError::UnsupportedScheme},
        {"redirect loop", server.url("/loop"), 5, 5, HttpError::TooManyRedirects},
        {"refused", "http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort()) + "/", 5, 5, HttpError::CouldNotConnect},
        {"total time-out", server.url("/slow"), 0.5, 30, HttpError::TimedOut},
        {"idle time-out", server.url("/stalls"), 0, 1, HttpError::TimedOut},
        {"truncated body", server.url("/short"), 5, 5, HttpError::Transport},
    };
    for (const auto& c : cases) {
        HttpRequest request(c.url);
        request.timeout = c.timeout;
        request.idleTimeout = c.idle;
        HttpResponse response = HttpClient::send(request);
        EXPECT_EQ(response.error, c.expected) << c.name << ": " << response.errorText;
        EXPECT_FALSE(response.accepted()) << c.name;
        EXPECT_FALSE(response.errorText.empty()) << c.name;
        EXPECT_EQ(response.errorText.find("127.0.0.1"), std::string::npos) << c.name << ": the address leaks into the error";
    }
}

TEST(HttpClient, ChecksCertificates) {
    test::TempDir dir;
    std::string cmd = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1"
                      " -addext subjectAltName=IP:127.0.0.1 -keyout " + dir.file("key.pem") + " -out " +
                      dir.file("cert.pem") + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "openssl is not available to make a test certificate";
    FixtureServer server(FixtureServer::Options{{}, {}, dir.file("cert.pem"), dir.file("key.pem")});
    server.route("GET", "/", Value::dictionary({{"body", "secret"}}));
    HttpResponse response = HttpClient::send(HttpRequest(server.url("/")));
    EXPECT_EQ(response.error, HttpError::SecureConnection) << response.errorText;
    // The connection has to be dropped before the request is answered, so nothing of the body may
    // show up.
    EXPECT_TRUE(response.body.empty());
}

TEST(HttpClient, DownloadStreamsToTheFileWithProgress) {
    FixtureServer server;
    const std::string piece = "0123456789abcdef";
    server.route("GET", "/sized", Value::dictionary({{"repeat", Value::dictionary({{"text", piece}, {"count", 4096}})},
                                                     {"chunk", 8192}}));
    server.route("GET", "/unsized", Value::dictionary({{"repeat", Value::dictionary({{"text", piece}, {"count", 4096}})},
                                                       {"chunk", 8192}, {"length", "none"}}));
    // 16 bytes times 4096 is 65536, sent as 8 chunks of 8192, which leaves room for several
    // progress reports.
    const int64_t total = int64_t(piece.size()) * 4096;
    test::TempDir dir;

    for (bool sized : {true, false}) {
        SCOPED_TRACE(sized ? "with Content-Length" : "without Content-Length");
        // The sized case writes into a folder "a" that the test does not create itself.
        std::string path = dir.file(sized ? "a/sized.zip" : "unsized.zip");
        std::vector<std::pair<int64_t, int64_t>> reports;
        HttpRequest request(server.url(sized ? "/sized" : "/unsized"));
        request.timeout = 0;
        HttpResponse response = HttpClient::download(request, path, [&](int64_t received, int64_t expected) {
            reports.emplace_back(received, expected);
        });
        ASSERT_FALSE(response.failed()) << response.errorText;
        EXPECT_EQ(response.status, 200);
        EXPECT_TRUE(response.body.empty());
        EXPECT_EQ(response.receivedLength, total);
        // Without an announced length the expected size is -1, here and in every progress report,
        // so a progress display has to cope with an unknown total.
        EXPECT_EQ(response.expectedLength, sized ? total : -1);
        ASSERT_GT(reports.size(), 1u);
        // Strictly growing: a report that repeats the previous amount would fail. The last one has
        // to equal the total, so the end is always reported.
        for (size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i].first, reports[i - 1].first);
        EXPECT_EQ(reports.back().first, total);
        for (const auto& r : reports) EXPECT_EQ(r.second, sized ? total : -1);

        auto bytes = FileUtil::readFile(path);
        ASSERT_TRUE(bytes);
        ASSERT_EQ(int64_t(bytes->size()), total);
        // The size alone would not show a wrong order or padding at the end, so the last 16 bytes
        // are compared too.
        EXPECT_EQ(bytes->substr(bytes->size() - piece.size()), piece);
    }
    // The two entries are the folder "a" and unsized.zip; the inside of "a" is not looked at.
    EXPECT_EQ(filesIn(dir.path()).size(), 2u) << "no temporary files are left";
}

TEST(HttpClient, FailedDownloadLeavesTheTargetAsItWas) {
    FixtureServer server;
    // Announces 10 GB and sends a few bytes: a lying length costs no memory and ends as a failure.
    server.route("GET", "/liar", Value::dictionary({{"body", "PK\x03\x04 short"}, {"length", 10'000'000'000LL}}));
    test::TempDir dir;
    std::string path = dir.file("resources-7.zip");
    // A file already stands at the target. It must outlive the failed download, so the new data
    // may not be written over it before the body is complete.
    ASSERT_TRUE(FileUtil::writeFileAtomically(path, "older archive"));

    HttpRequest request(server.url("/liar"));
    request.timeout = 0;
    HttpResponse response = HttpClient::download(request, path);
    EXPECT_EQ(response.error, HttpError::Transport) << response.errorText;
    // The announced size is reported even though the transfer failed.
    EXPECT_EQ(response.expectedLength, 10'000'000'000LL);
    EXPECT_EQ(FileUtil::readFile(path).value_or(""), "older archive");
    // Comparing the whole list shows both that the old file is there and that no partial file lies
    // beside it.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"resources-7.zip"});

    // Fails before any byte arrives, unlike the case above, and has to leave the folder just as
    // untouched.
    HttpResponse unreachable = HttpClient::download(HttpRequest("http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort()) + "/"), path);
    EXPECT_EQ(unreachable.error, HttpError::CouldNotConnect);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"resources-7.zip"});
}

TEST(HttpClient, SendAsyncAnswersOnTheMainThread) {
    FixtureServer server;
    server.route("POST", "/async", Value::dictionary({{"status", 204}}));
    // Set last in the handler, after the two plain variables, so once it reads true they are
    // filled in.
    std::atomic<bool> done{false};
    bool onMain = false;
    long status = 0;
    HttpRequest request(server.url("/async"), "POST");
    request.body = "x";
    HttpClient::sendAsync(request, [&](const HttpResponse& r) {
        onMain = MainThread::isMainThread();
        status = r.status;
        done = true;
    });
    // The test itself occupies the main thread, so it has to pump that thread's work for the
    // handler to run; simply blocking here would keep it from ever being called.
    ASSERT_TRUE(test::pumpUntil([&] { return done.load(); }, 10));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(status, 204);
}
