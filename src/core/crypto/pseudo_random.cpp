/*
 * Draws pseudo-random numbers from an engine that each thread seeds at its first draw, so no lock
 * is needed.
 */
#include "core/crypto/pseudo_random.h"

#include <random>

namespace bvlc {
namespace {

std::mt19937& engine() {
    thread_local std::mt19937 engine = [] {
        std::random_device entropy;
        std::seed_seq seed{entropy(), entropy(), entropy(), entropy()};
        return std::mt19937(seed);
    }();
    return engine;
}

} // namespace

std::uint32_t randomBelow(std::uint32_t bound) {
    // Both ends are inclusive; a bound of 0 would wrap to the full range.
    std::uniform_int_distribution<std::uint32_t> draw(0, bound - 1);
    return draw(engine());
}

} // namespace bvlc
