#pragma once
// The copyright and licence record of one card's picture, with the two prompts that open its source's
// or its author's address. Built from a card's "copyright" dictionary or from the card database's
// archived data; used on the main thread, built and archived on the catalogue's threads.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

inline constexpr const char* copyrightSourceURLKey = "sourceURL";
inline constexpr const char* copyrightHasAttributionKey = "attribution";
inline constexpr const char* copyrightHasShareAlikeKey = "shareAlike";
inline constexpr const char* copyrightAuthorName = "authorName";
inline constexpr const char* copyrightAuthorURL = "authorURL";

class CopyrightInfo : public std::enable_shared_from_this<CopyrightInfo> {
public:
    // nullptr for a value that is not a dictionary or an empty one. Texts of another type count as absent.
    static std::shared_ptr<CopyrightInfo> initWithDictionary(const platform::Value& dictionary);
    // nullptr for empty data or data that is not such an archive.
    static std::shared_ptr<CopyrightInfo> initWithData(const platform::Data& data);

    CopyrightInfo() = default;

    // The record's keys, the flags as booleans, absent texts left out, as a keyed archive.
    platform::Data archievedData() const;
    platform::Value dictionary() const;

    // Ask before opening the source's or the author's address; the answer opens what is pending.
    void goSource();
    void goAuthor();
    // Any button but the cancel button (index 0) opens the pending addresses; both marks clear.
    void alertViewClickedButtonAtIndex(int buttonIndex);

    // Only web addresses are opened.
    static bool isOpenableAddress(const std::string& url);

    const std::string& sourceURL() const { return sourceURL_; }
    void setSourceURL(const std::string& url) { sourceURL_ = url; }
    bool attribution() const { return attribution_; }
    void setAttribution(bool value) { attribution_ = value; }
    bool shareAlike() const { return shareAlike_; }
    void setShareAlike(bool value) { shareAlike_ = value; }
    const std::string& authorName() const { return authorName_; }
    void setAuthorName(const std::string& name) { authorName_ = name; }
    const std::string& authorURL() const { return authorURL_; }
    void setAuthorURL(const std::string& url) { authorURL_ = url; }

    bool isGoSourcePending() const { return goSource_; }
    bool isGoAuthorPending() const { return goAuthor_; }

    bool operator==(const CopyrightInfo& other) const;

private:
    void ask(const char* titleKey, const char* messageKey);

    std::string sourceURL_;
    bool attribution_ = false;
    bool shareAlike_ = false;
    std::string authorName_;
    std::string authorURL_;
    bool goSource_ = false;
    bool goAuthor_ = false;
};
