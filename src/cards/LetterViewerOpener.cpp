/*
 * Looks the letter up in the set's deck, has the factory make a viewer at the card found and shows
 * it through the table, with one flag holding back any further opening.
 */
#include "cards/LetterViewerOpener.h"

#include "cards/CardViewer.h"
#include "cards/CardViewerFactory.h"
#include "core/cards/Card.h"
#include "core/cards/CardsData.h"
#include "core/catalogue/CardSet.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"

using namespace platform::ui;

std::shared_ptr<CardViewer> LetterViewerOpener::openViewer(ViewController& table, const CardSet& set,
                                                           const std::string& letter) {
    if (openingMainView_) return nullptr;
    // The viewer needs a card to open at.
    auto card = set.getCards()->firstCardForLetter(letter);
    if (!card) {
        platform::Log::line("No card for the letter \"" + letter + "\" in the set " + set.setId());
        return nullptr;
    }
    // The card's own set goes with its id; the table's set stands in only when set() gives null.
    auto owner = card->set();
    auto viewer = CardViewerFactory::viewerWithSetId(owner ? owner->setId() : set.setId(), card->cardId());
    openingMainView_ = true;
    const InterfaceOrientation orientation = table.interfaceOrientation();
    const bool supported = isPortrait(orientation) ? set.supportsPortrait() : set.supportsLandscape();
    auto* navigation = table.navigationController();
    // Without a navigation controller the viewer is presented, whatever orientations the set
    // supports.
    if (navigation && supported) navigation->pushViewController(viewer, true);
    else table.presentModalViewController(viewer, true);
    return viewer;
}
