/*
 * Builds the status from the item's kind and stores it on the item, where the send step reads it
 * back to open the share page.
 */
#include "sharing/TwitterSharer.h"

#include "platform/services/ShareItem.h"

using platform::services::ShareItem;

void TwitterSharer::show() {
    const ShareItem& shared = *item();
    std::string status;
    switch (shared.kind) {
        case ShareItem::Card: status = shared.text + " " + shared.url; break;
        case ShareItem::Text: status = shared.text; break;
        case ShareItem::URL: status = shared.title.empty() ? shared.url : shared.title + " " + shared.url; break;
        // Other kinds stop here, before a status is stored or a send begins.
        default: return;
    }
    item()->setCustomValue("status", status);
    tryToSend();
}

bool TwitterSharer::send() {
    auto status = item()->customValue("status");
    if (!status) return false;
    openPage(item()->url, *status);
    return true;
}
