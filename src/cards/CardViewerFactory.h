#pragma once
// The card viewer that the "kFlipAnimation" setting names. Names are looked up in a fixed table of
// viewer classes; a name the table lacks is logged and gives the single-card viewer. The main menu,
// the alphabet tables and the settings hub open their viewers through it. Main thread only.

#include <memory>
#include <string>

class CardViewer;

class CardViewerFactory {
public:
    // The viewer class's name as "kFlipAnimation" holds it now.
    static std::string viewerClassName();

    // The viewer over the current set's deck, at its first card (init).
    static std::shared_ptr<CardViewer> viewer();
    // The same, at that card (initWithSetId:cardId:).
    static std::shared_ptr<CardViewer> viewerWithSetId(const std::string& setId, const std::string& cardId);
};
