/*
 * Keeps two independent engines, each behind its own lock, so drawing from or seeding one leaves
 * the other's sequence unchanged.
 */
#include "core/base/RandomGenerators.h"

#include <mutex>
#include <random>

namespace {
// Like the C library's, both start from seed 1 until seeded.
struct Generator {
    std::mutex mutex;
    std::mt19937 engine{1u};

    long next() {
        std::lock_guard<std::mutex> lock(mutex);
        // The engine yields 32 bits; dropping the lowest keeps the result within kMax: 4294967295
        // becomes 2147483647.
        return long(engine() >> 1);  // 31 bits
    }
};

Generator& shuffling() {
    // Created on first use and not destroyed at exit.
    static auto* g = new Generator;
    return *g;
}
Generator& pictures() {
    static auto* g = new Generator;
    return *g;
}
}  // namespace

long RandomGenerators::random() { return shuffling().next(); }

namespace {
void seed(Generator& g, uint32_t seed) {
    std::lock_guard<std::mutex> lock(g.mutex);
    g.engine.seed(seed);
}
}  // namespace

void RandomGenerators::seedRandom(uint32_t value) { seed(shuffling(), value); }

void RandomGenerators::seedRandForTesting(uint32_t value) { seed(pictures(), value); }

int RandomGenerators::rand() { return int(pictures().next()); }
