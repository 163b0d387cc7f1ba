/*
 * Checks the multipart body built from text fields and a file, once by sending it to a local
 * server that parses it and once byte by byte. Fields come out in the order they were first added,
 * followed by the file part and the closing boundary.
 */
#include "core/statistics/MultipartForm.h"

#include <gtest/gtest.h>

#include "platform/foundation/Base64.h"
#include "platform/foundation/FileUtil.h"
#include "platform/testing/TestSupport.h"
#include "support/FixtureServer.h"

using namespace platform;

namespace {
// Undecodable content becomes an empty string, which then fails the comparison with the expected
// text.
std::string decoded(const Value& base64) {
    auto bytes = Base64::decode(base64.asString());
    return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}
}  // namespace

TEST(MultipartForm, ReadsBackWithAStandardParser) {
    testsupport::FixtureServer server;
    server.route("POST", "/stderr", Value::dictionary({{"status", 200}}));
    test::TempDir dir;
    // The explicit length keeps the zero byte, which would otherwise end the string: 10 + 9
    // characters for the two lines, 1 zero, 2 high bytes and 4 for the ending make 26.
    const std::string bytes = std::string("line one\r\nline two\n\0\xff\xfe end", 26);
    ASSERT_TRUE(FileUtil::writeFileAtomically(dir.file("x/report.data"), bytes));

    MultipartForm form(server.url("/stderr"));
    form.addFormField("udid", "first");
    form.addFormField("error", "Pelkora: \"quoted\" \\ back [[Ошибка]]\r\nnext line");
    form.addFormField("udid", "0123abcd");  // replaces the first value
    form.addFile(dir.file("x/report.data"), "attach");
    auto request = form.mpfRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Content-Type"), "multipart/form-data; boundary=QuillbarrowBoundary");
    ASSERT_TRUE(net::HttpClient::send(request).accepted());

    Value parsed = server.parseForm(0);
    EXPECT_EQ(parsed["boundary"].asString(), "QuillbarrowBoundary");
    EXPECT_TRUE(parsed["defects"].empty()) << parsed["defects"].describe();
    const auto& parts = parsed["parts"].asArray();
    // Four additions give three parts, because the second udid replaces the first value while
    // keeping its place at the front.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]["name"].asString(), "udid");
    EXPECT_EQ(decoded(parts[0]["content_base64"]), "0123abcd");
    EXPECT_EQ(parts[1]["name"].asString(), "error");
    EXPECT_EQ(decoded(parts[1]["content_base64"]), "Pelkora: \"quoted\" \\ back [[Ошибка]]\r\nnext line");
    EXPECT_TRUE(parts[1]["filename"].isNull());
    EXPECT_EQ(parts[2]["name"].asString(), "attach");
    // Only the last path component is sent, without the folder x.
    EXPECT_EQ(parts[2]["filename"].asString(), "report.data");
    EXPECT_EQ(parts[2]["content_type"].asString(), "application/octet-stream");
    EXPECT_EQ(decoded(parts[2]["content_base64"]), bytes);
}

TEST(MultipartForm, BodyLayout) {
    test::TempDir dir;
    ASSERT_TRUE(FileUtil::writeFileAtomically(dir.file("crash.data"), "BYTES"));
    // Shared tail of both expected bodies: the file part always comes last and carries the closing
    // boundary with its two extra dashes.
    const std::string filePart =
        "--QuillbarrowBoundary\r\n"
        "Content-Disposition: form-data; name=\"attach\"; filename=\"crash.data\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n"
        "BYTES\r\n"
        "--QuillbarrowBoundary--\r\n";

    MultipartForm bare("http://127.0.0.1/stderr");
    bare.addFile(dir.file("crash.data"), "attach");
    EXPECT_EQ(bare.mpfRequest().body, filePart) << "no fields: the file part follows the opening line";

    MultipartForm form("http://127.0.0.1/stderr");
    form.addFormField("udid", "U");
    form.addFormField("error", "E");
    form.addFile(dir.file("crash.data"), "attach");
    const std::string expected =
        "--QuillbarrowBoundary\r\nContent-Disposition: form-data; name=\"udid\"\r\n\r\nU\r\n"
        "--QuillbarrowBoundary\r\nContent-Disposition: form-data; name=\"error\"\r\n\r\nE\r\n" + filePart;
    EXPECT_EQ(form.mpfRequest().body, expected);
    // Building the request must not use up the fields or add a second closing boundary to them.
    EXPECT_EQ(form.mpfRequest().body, expected) << "asking twice gives the same body";

    // A file that cannot be read still gives a well-formed form, with an empty file part.
    MultipartForm unreadable("http://127.0.0.1/stderr");
    unreadable.addFile(dir.file("missing.data"), "attach");
    std::string empty = unreadable.mpfRequest().body;
    // The blank line that ends the headers is followed directly by the line break before the
    // boundary, so the content is zero bytes long.
    EXPECT_NE(empty.find("filename=\"missing.data\"\r\nContent-Type: application/octet-stream\r\n\r\n\r\n"
                         "--QuillbarrowBoundary--\r\n"),
              std::string::npos)
        << empty;

    // A quote or a line break in a name cannot end its header early.
    MultipartForm odd("http://127.0.0.1/stderr");
    odd.addFormField("a\"b\r\nX-Injected: 1", "v");
    // The quote turns into %22, the carriage return into %0D and the line feed into %0A, while the
    // colon and the space pass unchanged.
    EXPECT_NE(odd.mpfRequest().body.find("name=\"a%22b%0D%0AX-Injected: 1\"\r\n"), std::string::npos);
}
