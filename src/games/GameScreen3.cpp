/*
 * Supplies the triples game's numbers, setting keys and factories to the shared memory game
 * screen, from one static object that its settings screen also refers to.
 */
#include "games/GameScreen3.h"

#include "core/settings/Setting.h"
#include "games/CardView3.h"
#include "games/Difficulty.h"
#include "games/OpenedCardsSet3.h"

const MemoryGameRules& GameScreen3::triplesRules() {
    // Matched to the fields by position. The bonus can go below zero here: at level 0, 10 s gives
    // 40 - 30 = 10, but 14 s gives -2. The factories name the base pointer type because a lambda
    // converts to a function pointer only when its return type matches exactly.
    static const MemoryGameRules rules = {
        3,
        Difficulty::kTriples,
        settingCardType3,
        settingGameLanguage3,
        settingFinalLetter3,
        25,
        {1, 2, 1, 0},
        {40, 80, 160, 320},
        [](int allowance, int seconds) { return allowance - 3 * seconds; },
        {"localRecordVeryEasy3", "localRecordEasy3", "localRecordMedium3", "localRecordHard3"},
        0.7,
        false,
        [] { return std::shared_ptr<CardView>(std::make_shared<CardView3>()); },
        [] { return std::shared_ptr<OpenedCardsSet>(std::make_shared<OpenedCardsSet3>()); },
    };
    return rules;
}

std::shared_ptr<GameScreen3> GameScreen3::initWithDifficulty(int level) {
    return std::make_shared<GameScreen3>(Key{}, level);
}

GameScreen3::GameScreen3(Key, int level) : MemoryGameScreen(triplesRules(), level) {}
