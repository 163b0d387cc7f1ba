#pragma once
// What the user shares: an address, a text, a picture, a file or a card (a picture card with its
// text, title and address). Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace platform::ui {
class Image;
}

namespace platform::services {

class ShareItem {
public:
    enum Kind { Undefined = 0, URL = 1, Text = 2, Image = 3, File = 4, Card = 5 };

    int kind = Undefined;
    std::string url;
    std::shared_ptr<ui::Image> image;
    std::string title;
    std::string text;
    std::string tags;
    std::string data;
    std::string mimeType;
    std::string fileName;
    // Values a sharer keeps with the item ("body" of a mail, "status" of a tweet).
    std::map<std::string, std::string> custom;

    static std::shared_ptr<ShareItem> cardText(const std::string& text, std::shared_ptr<ui::Image> image,
                                               const std::string& title, const std::string& url);

    std::optional<std::string> customValue(const std::string& key) const;
    void setCustomValue(const std::string& key, const std::string& value) { custom[key] = value; }

    // The file name without any folder ("../../x.pdf" is "x.pdf"): the only part of it that may
    // reach a file system or a command.
    std::string bareFileName() const;

    // Whether the item holds what its kind needs: an address, a text, a picture, data, or for a
    // card a text, a picture and an address (a title is not needed).
    bool isValid() const;

    // For the offline queue: the picture as PNG. fromValue answers nullptr for anything that is no
    // item written by toValue (a picture that does not decode included).
    Value toValue() const;
    static std::shared_ptr<ShareItem> fromValue(const Value& value);
};

}  // namespace platform::services
