#include "cards/AlphabetLetters.h"

#include "cards/AlphabetTapAction.h"

void AlphabetLetters::perform(int tapAction, bool soundOn, platform::ui::ViewController& table, const CardSet& set,
                              const std::string& letter) {
    switch (tapAction) {
        case AlphabetTapAction::kOpenViewer:
            opener_.openViewer(table, set, letter);
            break;
        case AlphabetTapAction::kPlaySound:
            if (soundOn) sounds_.playShortSound(letter);
            break;
        default:
            break;  // an action of another version: nothing
    }
}
