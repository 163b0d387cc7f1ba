#pragma once
// What both alphabet tables share: the set they show (CardSetsManager's current set when the table
// is made), the sound switches (read then and on every appearance), the tap action kept in the user
// defaults (read when the table is made, stored when it disappears), and what a tapped or released
// letter does: tap action 0 plays its short sound (when sounds are on), tap action 1 opens the card
// viewer at it, any other value does nothing. Holds the tables' letter and owl sounds and the viewer
// opener. Main thread only.

#include <memory>
#include <string>

#include "cards/AlphabetSounds.h"
#include "cards/LetterViewerOpener.h"

class CardSet;

namespace platform::ui {
class ViewController;
}

class AlphabetLetters {
public:
    AlphabetLetters();

    const std::shared_ptr<CardSet>& cardSet() const { return cardSet_; }
    // The set's pages (the English ones when there is no set).
    int pagesCount() const;
    bool soundOn() const { return soundOn_; }
    bool magicSoundsOn() const { return magicSoundsOn_; }
    int tapAction() const { return tapAction_; }

    // The table's viewWillAppear and viewWillDisappear.
    void tableWillAppear();
    void tableWillDisappear();

    void perform(platform::ui::ViewController& table, const std::string& letter);
    void switchTapAction();
    // The owl's call, when sounds are on.
    void playOwl();
    // A random magic sound, when sounds and magic sounds are on.
    void playPageTurnSound();

    const AlphabetSounds& sounds() const { return sounds_; }
    const LetterViewerOpener& opener() const { return opener_; }

private:
    void readSoundSettings();

    std::shared_ptr<CardSet> cardSet_;
    bool soundOn_ = false;
    bool magicSoundsOn_ = false;
    int tapAction_ = 0;
    AlphabetSounds sounds_;
    LetterViewerOpener opener_;
};
