#pragma once
// The triples game: every card is dealt three times; a triple scores 25; the seen cards of a failed
// group cost 1, 2 and 1 by their place; the time bonus is the level's allowance (40, 80, 160 or
// 320 s) less three times the whole seconds. It reads "kCardsType3", "kGameLanguage3" and
// "kFinalLetter3"; its records are "localRecordVeryEasy3" to "localRecordHard3". The panel shows
// 0.7 s after the win.

#include <memory>

#include "games/MemoryGameScreen.h"

class GameScreen3 : public MemoryGameScreen {
    struct Key {};

public:
    // For a level 0 to 3, ready to be pushed.
    static std::shared_ptr<GameScreen3> initWithDifficulty(int level);
    static const MemoryGameRules& triplesRules();
    GameScreen3(Key, int level);
};
