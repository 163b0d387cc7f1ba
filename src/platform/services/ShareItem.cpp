/*
 * Builds share items, checks them against their kind and converts them to and from a Value for
 * storage. toValue and fromValue mirror each other, so a field or key changed in one must change
 * in the other. fromValue checks the form of the stored value but not whether the item is
 * complete; isValid answers that separately.
 */
#include "platform/services/ShareItem.h"

#include "platform/ui/Image.h"

namespace platform::services {

std::shared_ptr<ShareItem> ShareItem::cardText(const std::string& text, std::shared_ptr<ui::Image> image,
                                               const std::string& title, const std::string& url) {
    auto item = std::make_shared<ShareItem>();
    item->kind = Card;
    item->text = text;
    item->image = std::move(image);
    item->title = title;
    item->url = url;
    return item;
}

std::optional<std::string> ShareItem::customValue(const std::string& key) const {
    auto found = custom.find(key);
    if (found == custom.end()) return std::nullopt;
    return found->second;
}

std::string ShareItem::bareFileName() const {
    size_t slash = fileName.find_last_of('/');
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // "." and ".." name folders, so "docs/.." gives an empty name, as does "docs/" with nothing
    // after the slash.
    return name == "." || name == ".." ? std::string() : name;
}

bool ShareItem::isValid() const {
    switch (kind) {
        case URL: return !url.empty();
        case Text: return !text.empty();
        case Image: return image != nullptr;
        case File: return !data.empty();
        case Card: return !text.empty() && image && !url.empty();
        // Undefined and numbers outside the enum, which a stored item can carry, end here.
        default: return false;
    }
}

namespace {
Data bytes(const std::string& text) { return Data(text.begin(), text.end()); }
std::string bytesOf(const Value& value) {
    const Data& data = value.asData();
    return std::string(data.begin(), data.end());
}
}  // namespace

Value ShareItem::toValue() const {
    Value value = Value::dictionary({{"kind", kind}, {"url", url}, {"title", title}, {"text", text},
                                     {"tags", tags}, {"mimeType", mimeType}, {"fileName", fileName}});
    if (!data.empty()) value.set("data", bytes(data));
    if (image) {
        value.set("image", bytes(image->pngData()));
        // The scale is kept beside the PNG bytes because fromValue needs both to rebuild the
        // picture.
        value.set("imageScale", image->scale());
    }
    Value customValues = Value::dictionary();
    for (const auto& [key, customValue] : custom) customValues.set(key, customValue);
    value.set("custom", customValues);
    return value;
}

std::shared_ptr<ShareItem> ShareItem::fromValue(const Value& value) {
    // Any integer passes as a kind: 9 still gives an item, which isValid then refuses.
    if (!value.isDictionary() || !value["kind"].isInteger()) return nullptr;
    auto item = std::make_shared<ShareItem>();
    item->kind = int(value["kind"].asInt());
    item->url = value["url"].asString();
    item->title = value["title"].asString();
    item->text = value["text"].asString();
    item->tags = value["tags"].asString();
    item->mimeType = value["mimeType"].asString();
    item->fileName = value["fileName"].asString();
    item->data = bytesOf(value["data"]);
    // The key's presence tells an item without a picture from one whose picture fails to decode;
    // only the latter makes the whole item fail.
    if (value.contains("image")) {
        item->image = ui::Image::fromData(bytesOf(value["image"]), value["imageScale"].asReal(1));
        if (!item->image) return nullptr;
    }
    // Entries that are not strings are skipped without failing the item.
    for (const auto& [key, customValue] : value["custom"].asDictionary())
        if (customValue.isString()) item->custom[key] = customValue.asString();
    return item;
}

}  // namespace platform::services
