#pragma once
// A multipart/form-data POST: any number of text fields and one file.
// There is no plain constructor: a form is always made for an address.

#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpClient.h"

class MultipartForm {
public:
    static constexpr const char* kBoundary = "QuillbarrowBoundary";

    explicit MultipartForm(const std::string& url);

    // Adding a name again replaces its value; fields go out in the order they were first added.
    void addFormField(const std::string& name, const std::string& withStringData);
    // The file part: the file's bytes under its own name. A second call replaces the first.
    void addFile(const std::string& path, const std::string& withFieldName);

    // The finished request. Each call builds the whole body afresh.
    platform::net::HttpRequest mpfRequest() const;

private:
    std::string url_;
    std::vector<std::pair<std::string, std::string>> mpfFormFields_;
    std::string mpfFileName_;
    std::string mpfFieldNameForFile_;
};
