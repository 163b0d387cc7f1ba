#pragma once
// The pairs game: every card is dealt twice; a pair scores 20, an already seen card of a failed pair
// costs 1; the time bonus is half of what is left of the level's allowance (30, 60, 120 or 240 s).
// It reads "kCardsType", "kGameLanguage" and "kFinalLetter"; its records are "localRecordVeryEasy",
// "localRecordEasy", "localRecordMedium" and "localRecordHard". The panel shows 2 s after the win.

#include <memory>

#include "games/MemoryGameScreen.h"

class GameScreen : public MemoryGameScreen {
    struct Key {};

public:
    // For a level 0 to 3, ready to be pushed.
    static std::shared_ptr<GameScreen> initWithDifficulty(int level);
    static const MemoryGameRules& pairsRules();
    GameScreen(Key, int level);
};
