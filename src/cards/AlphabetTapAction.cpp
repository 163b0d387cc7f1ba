/*
 * Reads and writes the tap action as a plain integer, without checking its range.
 */
#include "cards/AlphabetTapAction.h"

#include "platform/foundation/UserDefaults.h"

int AlphabetTapAction::stored() { return int(platform::UserDefaults::standard().integerForKey(kDefaultsKey)); }

void AlphabetTapAction::store(int action) { platform::UserDefaults::standard().setInteger(kDefaultsKey, action); }
