/*
 * Checks that a seed makes random() repeatable, that rand() does not disturb that sequence, and
 * that both stay in range.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/base/RandomGenerators.h"

namespace {
std::vector<long> draw(int n) {
    std::vector<long> v;
    for (int i = 0; i < n; ++i) v.push_back(RandomGenerators::random());
    return v;
}
}  // namespace

TEST(RandomGenerators, SeedingRepeatsTheShufflingSequenceAndThePictureGeneratorStaysApart) {
    RandomGenerators::seedRandom(42);
    auto first = draw(8);
    RandomGenerators::seedRandom(42);
    long a = RandomGenerators::random();
    for (int i = 0; i < 5; ++i) RandomGenerators::rand();  // must not move the other sequence
    // One draw came before the rand() calls, so seven more complete the eight of first; the early
    // one goes back in front before comparing.
    auto rest = draw(7);
    rest.insert(rest.begin(), a);
    EXPECT_EQ(rest, first);

    RandomGenerators::seedRandom(43);
    EXPECT_NE(draw(8), first);

    for (int i = 0; i < 1000; ++i) {
        long r = RandomGenerators::random();
        int p = RandomGenerators::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RandomGenerators::kMax);
        ASSERT_GE(p, 0);
    }
}
