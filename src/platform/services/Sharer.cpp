/*
 * Takes one share from the item check through sign-in to the send attempt, and passes the sharer's
 * reports on to SharingKit. The steps that differ between services are virtual; the order in
 * share() and the connection check in tryToSend() are fixed here.
 */
#include "platform/services/Sharer.h"

#include "platform/foundation/Log.h"
#include "platform/net/Reachability.h"
#include "platform/services/ShareItem.h"
#include "platform/services/SharingKit.h"

namespace platform::services {

bool Sharer::canShareType(int kind) const {
    switch (kind) {
        case ShareItem::URL: return canShareURL();
        case ShareItem::Text: return canShareText();
        case ShareItem::Image: return canShareImage();
        case ShareItem::File: return canShareFile();
        case ShareItem::Card: return canShareCard();
        default: return false;
    }
}

bool Sharer::validateItem() const { return item_ && item_->isValid(); }

void Sharer::share() {
    if (!validateItem()) {
        Log::line("sharing kit: " + className() + " was given an item that lacks what its kind needs");
        // Called without an error, this also clears an earlier lastError_, so the kit shows its
        // generic text.
        sendDidFail();
        return;
    }
    if (requiresAuthentication() && !isAuthorized()) {
        // Set before the prompt, so that a sign-in which completes at once already finds it.
        pendingAction_ = ShareAgainWhenAuthorized;
        promptAuthorization();
        return;
    }
    if (shouldAutoShare()) tryToSend();
    else show();
}

void Sharer::show() { tryToSend(); }

void Sharer::tryToSend() {
    if (!requiresConnection() ||
        net::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() != net::Reachability::NotReachable) {
        send();
        return;
    }
    bool queued = canShareOffline() && item_ && SharingKit::addToOfflineQueue(*item_, className());
    SharingKit::showOfflineAlert(*this, queued);
}

void Sharer::sendDidStart() { SharingKit::sharerDidStart(*this); }
void Sharer::sendDidFinish() { SharingKit::sharerDidFinish(*this); }
void Sharer::sendDidCancel() { SharingKit::sharerDidCancel(*this); }

void Sharer::sendDidFail(std::optional<ShareError> error) {
    // Stored before the report, because the kit reads lastError() to word its alert.
    lastError_ = std::move(error);
    SharingKit::sharerDidFail(*this);
}

}  // namespace platform::services
