/*
 * Collects named text fields and at most one file, then builds a multipart/form-data POST request
 * from them. Fields come first in the order they were first added, the file part follows, and the
 * closing boundary ends the body. Building changes no member, and the file is read only at that
 * moment, so it must still exist then.
 */
#include "core/statistics/MultipartForm.h"

#include <filesystem>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"

namespace {
// Quotes and line breaks would end the header early; percent-encode them as browsers do.
std::string headerSafe(const std::string& text) {
    // A name such as a"b becomes a%22b and stays inside its quoted header parameter.
    std::string out;
    for (char c : text) {
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
    return out;
}
}  // namespace

MultipartForm::MultipartForm(const std::string& url) : url_(url) {}

void MultipartForm::addFormField(const std::string& name, const std::string& withStringData) {
    for (auto& [key, value] : mpfFormFields_) {
        if (key == name) {
            // Adding a name again replaces its value and keeps its original place.
            value = withStringData;
            return;
        }
    }
    mpfFormFields_.emplace_back(name, withStringData);
}

void MultipartForm::addFile(const std::string& path, const std::string& withFieldName) {
    // There is room for one file: a second call replaces the first.
    mpfFileName_ = path;
    mpfFieldNameForFile_ = withFieldName;
}

platform::net::HttpRequest MultipartForm::mpfRequest() const {
    const std::string boundary = kBoundary;
    std::string body;
    for (const auto& [name, value] : mpfFormFields_) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + headerSafe(name) + "\"\r\n\r\n";
        body += value + "\r\n";
    }
    // The field name, not the path, decides whether a file part is written.
    if (!mpfFieldNameForFile_.empty()) {
        auto bytes = platform::FileUtil::readFile(mpfFileName_);
        // The request is still built, with the file's name and zero bytes of content.
        if (!bytes) platform::Log::printf("MultipartForm: cannot read the file to send; its part goes empty");
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + headerSafe(mpfFieldNameForFile_) + "\"; filename=\"" +
                headerSafe(std::filesystem::path(mpfFileName_).filename().string()) + "\"\r\n";
        body += "Content-Type: application/octet-stream\r\n\r\n";
        body += bytes.value_or("") + "\r\n";
    }
    // The two extra dashes after the boundary mark the end of the form.
    body += "--" + boundary + "--\r\n";

    platform::net::HttpRequest request(url_, "POST");
    request.setHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.body = std::move(body);
    return request;
}
