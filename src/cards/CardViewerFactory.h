#pragma once
// The card viewer that the "kFlipAnimation" setting names: "CardsController" the single-card viewer,
// any name beginning "EMEAGL" the book viewer; a name of neither kind is logged and gives the
// single-card viewer. The main menu, the alphabet tables and the settings hub open their viewers
// through it. Main thread only.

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
