#pragma once
// What both alphabet tables do with a letter that was tapped or released: tap action 0 plays its
// short sound (when sounds are on), tap action 1 opens the card viewer at it, any other value does
// nothing. Holds the tables' letter and owl sounds and the viewer opener. Main thread only.

#include <string>

#include "cards/AlphabetSounds.h"
#include "cards/LetterViewerOpener.h"

class CardSet;

namespace platform::ui {
class ViewController;
}

class AlphabetLetters {
public:
    void perform(int tapAction, bool soundOn, platform::ui::ViewController& table, const CardSet& set,
                 const std::string& letter);

    AlphabetSounds& sounds() { return sounds_; }
    const AlphabetSounds& sounds() const { return sounds_; }
    LetterViewerOpener& opener() { return opener_; }
    const LetterViewerOpener& opener() const { return opener_; }

private:
    AlphabetSounds sounds_;
    LetterViewerOpener opener_;
};
