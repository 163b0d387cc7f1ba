/*
 * Routes letter taps, the owl button and page turns to sounds or the card viewer. The sound
 * switches are cached, so a change made while the table is showing takes effect at its next
 * appearance. The card set is held from construction on, even if the current set changes later.
 */
#include "cards/AlphabetLetters.h"

#include "cards/AlphabetPages.h"
#include "cards/AlphabetTapAction.h"
#include "core/catalogue/CardSet.h"
#include "core/catalogue/CardSetsManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/RandomSoundPlayer.h"

AlphabetLetters::AlphabetLetters()
    : cardSet_(CardSetsManager::manager().currentCardSet()), tapAction_(AlphabetTapAction::stored()) {
    readSoundSettings();
}

// Language 0 stands in for a missing set and selects the count for non-Russian sets.
int AlphabetLetters::pagesCount() const { return AlphabetPages::pagesCount(cardSet_ ? cardSet_->language() : 0); }

void AlphabetLetters::readSoundSettings() {
    const auto& settings = SettingsManager::manager();
    soundOn_ = settings.switchValueForKey(settingSoundOn);
    magicSoundsOn_ = settings.switchValueForKey(settingMagicSounds);
}

void AlphabetLetters::tableWillAppear() {
    opener_.tableWillAppear();
    readSoundSettings();
}

void AlphabetLetters::tableWillDisappear() { AlphabetTapAction::store(tapAction_); }

void AlphabetLetters::perform(platform::ui::ViewController& table, const std::string& letter) {
    // Opening the viewer dereferences the set, so without one a tap does nothing, not even a
    // sound.
    if (!cardSet_) return;
    switch (tapAction_) {
        case AlphabetTapAction::kOpenViewer:
            opener_.openViewer(table, *cardSet_, letter);
            break;
        case AlphabetTapAction::kPlaySound:
            if (soundOn_) sounds_.playShortSound(letter);
            break;
        default:
            break;  // an action of another version: nothing
    }
}

// Changes only the copy in memory; it reaches the user defaults in tableWillDisappear.
void AlphabetLetters::switchTapAction() { tapAction_ = AlphabetTapAction::switched(tapAction_); }

void AlphabetLetters::playOwl() {
    if (soundOn_ && cardSet_) sounds_.playOwl(cardSet_->language());
}

void AlphabetLetters::playPageTurnSound() {
    if (soundOn_ && magicSoundsOn_) RandomSoundPlayer::sharedPlayer().playSound();
}
