/*
 * Supplies the pairs game's numbers, setting keys and factories to the shared memory game screen.
 * The rules are one static object, built on the first call, so the game and its settings screen
 * work from the same keys.
 */
#include "games/GameScreen.h"

#include "core/settings/Setting.h"
#include "games/CardView.h"
#include "games/Difficulty.h"
#include "games/OpenedCardsSet.h"

const MemoryGameRules& GameScreen::pairsRules() {
    // Values are matched to the fields of MemoryGameRules by position alone, so their order
    // matters. At level 0, a win in 20 s gives a bonus of (30 - 20) / 2 = 5, and one in 35 s gives
    // -2.
    static const MemoryGameRules rules = {
        2,
        Difficulty::kPairs,
        settingCardType,
        settingGameLanguage,
        settingFinalLetter,
        20,
        {1, 1, 0, 0},
        {30, 60, 120, 240},
        // Integer division rounds toward zero: one second over the allowance gives 0.
        [](int allowance, int seconds) { return (allowance - seconds) / 2; },
        {"localRecordVeryEasy", "localRecordEasy", "localRecordMedium", "localRecordHard"},
        2.0,
        false,
        [] { return std::make_shared<CardView>(); },
        [] { return std::make_shared<OpenedCardsSet>(); },
    };
    return rules;
}

std::shared_ptr<GameScreen> GameScreen::initWithDifficulty(int level) { return std::make_shared<GameScreen>(Key{}, level); }

GameScreen::GameScreen(Key, int level) : MemoryGameScreen(pairsRules(), level) {}
