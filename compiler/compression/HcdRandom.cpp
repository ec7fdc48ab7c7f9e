/*
 * Draws bounded pseudo-random numbers from one generator that the whole process shares, taking a
 * lock around each draw.
 */
#include "compiler/compression/HcdRandom.h"

#include <chrono>
#include <mutex>
#include <random>

namespace compile {

std::uint32_t HcdRandom(std::uint32_t n) {
    static std::mutex guard;
    static std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    // Zero must leave before the modulo below, which would divide by it.
    if (n == 0) {
        return 0;
    }
    const std::lock_guard lock(guard);
    return static_cast<std::uint32_t>(generator() % n);
}

}  // namespace compile
