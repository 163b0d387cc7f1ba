#pragma once
// The quads game: every card is dealt four times; a quad scores 30; the seen cards of a failed group
// cost 1, 2, 3 and 4 by their place; the time bonus is the level's allowance (60, 100, 200 or 360 s)
// less three times the whole seconds. It reads "kCardsType4", "kGameLanguage4" and "kFinalLetter4";
// its records are "localRecordVeryEasy4" to "localRecordHard4". The panel shows 0.7 s after the
// win. It logs its game language at creation and the size of each failed group.

#include <memory>

#include "games/MemoryGameScreen.h"

class GameScreen4 : public MemoryGameScreen {
    struct Key {};

public:
    // For a level 0 to 3, ready to be pushed.
    static std::shared_ptr<GameScreen4> initWithDifficulty(int level);
    static const MemoryGameRules& quadsRules();
    GameScreen4(Key, int level);
};
