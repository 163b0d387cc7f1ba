/*
 * Supplies the quads game's numbers, setting keys and factories to the shared memory game screen,
 * from one static object that its settings screen also refers to.
 */
#include "games/GameScreen4.h"

#include "core/settings/Setting.h"
#include "games/CardView4.h"
#include "games/Difficulty.h"
#include "games/OpenedCardsSet4.h"

const MemoryGameRules& GameScreen4::quadsRules() {
    // Matched to the fields by position; the lone true turns on group logging. At level 0 the
    // bonus reaches zero at 20 s (60 - 60) and is -3 at 21 s. The factories convert to the base
    // pointer so that their return types match the function pointer fields.
    static const MemoryGameRules rules = {
        4,
        Difficulty::kQuads,
        settingCardType4,
        settingGameLanguage4,
        settingFinalLetter4,
        30,
        {1, 2, 3, 4},
        {60, 100, 200, 360},
        [](int allowance, int seconds) { return allowance - 3 * seconds; },
        {"localRecordVeryEasy4", "localRecordEasy4", "localRecordMedium4", "localRecordHard4"},
        0.7,
        true,
        [] { return std::shared_ptr<CardView>(std::make_shared<CardView4>()); },
        [] { return std::shared_ptr<OpenedCardsSet>(std::make_shared<OpenedCardsSet4>()); },
    };
    return rules;
}

std::shared_ptr<GameScreen4> GameScreen4::initWithDifficulty(int level) {
    return std::make_shared<GameScreen4>(Key{}, level);
}

GameScreen4::GameScreen4(Key, int level) : MemoryGameScreen(quadsRules(), level) {}
