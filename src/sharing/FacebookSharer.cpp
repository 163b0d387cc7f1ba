/*
 * Passes a card's address and text to openPage, and answers true for every kind.
 */
#include "sharing/FacebookSharer.h"

#include "platform/services/ShareItem.h"

using platform::services::ShareItem;

bool FacebookSharer::send() {
    if (item()->kind == ShareItem::Card) openPage(item()->url, item()->text);
    return true;
}
