#include "core/cards/CopyrightInfo.h"

#include <cctype>

#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Unicode.h"
#include "platform/ui/Alert.h"
#include "platform/ui/UrlOpener.h"

using platform::Value;

std::shared_ptr<CopyrightInfo> CopyrightInfo::initWithDictionary(const Value& dictionary) {
    if (!dictionary.isDictionary() || dictionary.empty()) return nullptr;
    auto info = std::make_shared<CopyrightInfo>();
    info->sourceURL_ = dictionary[copyrightSourceURLKey].asString();
    info->attribution_ = dictionary[copyrightHasAttributionKey].boolValue();
    info->shareAlike_ = dictionary[copyrightHasShareAlikeKey].boolValue();
    info->authorName_ = dictionary[copyrightAuthorName].asString();
    info->authorURL_ = dictionary[copyrightAuthorURL].asString();
    return info;
}

// Empty data simply means that there is no record, so it returns before the log line; only bytes
// that fail to unarchive are reported.
std::shared_ptr<CopyrightInfo> CopyrightInfo::initWithData(const platform::Data& data) {
    if (data.empty()) return nullptr;
    auto root = platform::KeyedArchive::unarchive(data);
    if (!root) {
        platform::Log::line("copyright record: stored data is not an archive; no record");
        return nullptr;
    }
    return initWithDictionary(*root);
}

Value CopyrightInfo::dictionary() const {
    Value d = Value::dictionary();
    if (!sourceURL_.empty()) d.set(copyrightSourceURLKey, sourceURL_);
    // The flags are written even when false, so the dictionary is never empty. A record with no
    // texts therefore still loads, where initWithDictionary() would refuse an empty dictionary.
    d.set(copyrightHasAttributionKey, attribution_);
    d.set(copyrightHasShareAlikeKey, shareAlike_);
    if (!authorName_.empty()) d.set(copyrightAuthorName, authorName_);
    if (!authorURL_.empty()) d.set(copyrightAuthorURL, authorURL_);
    return d;
}

platform::Data CopyrightInfo::archievedData() const { return platform::KeyedArchive::archive(dictionary()); }

void CopyrightInfo::ask(const char* titleKey, const char* messageKey) {
    using platform::LocalizedStrings;
    // The alert keeps the record alive until it is answered.
    auto self = shared_from_this();
    platform::ui::Alert::show(LocalizedStrings::get(titleKey), LocalizedStrings::get(messageKey),
                              LocalizedStrings::get("CANCEL"), {"OK"},
                              [self](int index) { self->alertViewClickedButtonAtIndex(index); });
}

void CopyrightInfo::goSource() {
    ask("COPYRIGHT_GO_SOURCE_TITLE", "COPYRIGHT_GO_SOURCE_MESSAGE");
    // The handler decides by this mark alone which address to open, so the mark has to be set
    // before the answer arrives.
    goSource_ = true;
}

void CopyrightInfo::goAuthor() {
    ask("COPYRIGHT_GO_AUTHOR_TITLE", "COPYRIGHT_GO_AUTHOR_MESSAGE");
    goAuthor_ = true;
}

bool CopyrightInfo::isOpenableAddress(const std::string& url) {
    std::string start = platform::Unicode::toLower(url.substr(0, 8));
    return start.rfind("http://", 0) == 0 || start.rfind("https://", 0) == 0;
}

void CopyrightInfo::alertViewClickedButtonAtIndex(int buttonIndex) {
    if (buttonIndex != 0) {
        // If both prompts are up, the first confirmation opens both addresses, and the second
        // answer then finds nothing pending.
        for (auto [pending, url] : {std::pair{goSource_, sourceURL_}, std::pair{goAuthor_, authorURL_}}) {
            if (!pending) continue;
            if (isOpenableAddress(url)) platform::ui::UrlOpener::openURL(url);
            else platform::Log::line("copyright record: only web addresses are opened");
        }
    }
    // Cleared on cancel as well, or a refused address would open with the next confirmed prompt.
    goSource_ = false;
    goAuthor_ = false;
}

bool CopyrightInfo::operator==(const CopyrightInfo& other) const {
    return sourceURL_ == other.sourceURL_ && attribution_ == other.attribution_ && shareAlike_ == other.shareAlike_ &&
           authorName_ == other.authorName_ && authorURL_ == other.authorURL_;
}
