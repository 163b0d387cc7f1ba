/*
 * Tells the sharing kit how to make the sharers, which ones each kind of item favours and how the
 * menu is titled. registerAll does all of it, taking the favourites from defaultFavorites, which
 * refers to sharers by class name.
 */
#include "sharing/Sharers.h"

#include <memory>

#include "core/settings/LanguageHandler.h"
#include "platform/services/ShareItem.h"
#include "platform/services/SharingKit.h"
#include "sharing/FacebookSharer.h"
#include "sharing/MailSharer.h"
#include "sharing/TwitterSharer.h"
#include "vkontakte/VKontakteSharer.h"

using platform::services::ShareItem;
using platform::services::SharingKit;

namespace {
// This name and the next are plain strings, used here in the favourites only.
constexpr const char* kReadLater = "ReadLaterSharer";
constexpr const char* kCopy = "CopySharer";
}  // namespace

std::map<int, std::vector<std::string>> Sharers::defaultFavorites() {
    return {
        {ShareItem::URL, {TwitterSharer::kClassName, FacebookSharer::kClassName, kReadLater}},
        {ShareItem::Text,
         {MailSharer::kClassName, TwitterSharer::kClassName, FacebookSharer::kClassName, VKontakteSharer::kClassName}},
        {ShareItem::Image, {MailSharer::kClassName, FacebookSharer::kClassName, kCopy}},
        {ShareItem::File, {MailSharer::kClassName}},
        {ShareItem::Card,
         {MailSharer::kClassName, TwitterSharer::kClassName, FacebookSharer::kClassName, VKontakteSharer::kClassName}},
    };
}

void Sharers::registerAll() {
    SharingKit::registerSharer(MailSharer::kClassName, [] { return std::make_shared<MailSharer>(); });
    SharingKit::registerSharer(TwitterSharer::kClassName, [] { return std::make_shared<TwitterSharer>(); });
    SharingKit::registerSharer(FacebookSharer::kClassName, [] { return std::make_shared<FacebookSharer>(); });
    // This maker hands out VKontakteSharer::shared(), while the three above make a new object on
    // each call.
    SharingKit::registerSharer(VKontakteSharer::kClassName, [] { return VKontakteSharer::shared(); });
    SharingKit::setDefaultFavorites(defaultFavorites());
    // The title is given as a function, so its text is looked up when that is called and follows a
    // change of language.
    SharingKit::setMenuTitle([] { return LanguageHandler::manager().stringForKey("SHARE"); });
}
