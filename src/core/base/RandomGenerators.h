#pragma once
// The application's two random number generators, kept apart so that one never disturbs the other:
// random() serves the deck shuffles, random picks, game deals and the page-turn sound choice, and is
// seeded once at start-up; rand() serves the background picture choice and is never seeded, so it
// gives the same sequence on every run. Both are thread-safe and answer 0 .. kMax.

#include <cstdint>

class RandomGenerators {
public:
    static constexpr long kMax = 2147483647;

    static long random();
    static void seedRandom(uint32_t seed);
    static int rand();
    // Starts rand()'s sequence again from the seed (tests that follow it).
    static void seedRandForTesting(uint32_t seed);
};
