/*
 * Draws bounded integers from the random stream and turns names and seed pairs into new 64-bit
 * seeds.
 */
#include "synth/Rng.h"

namespace soundgen {

int Rng::below(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

std::uint64_t hashText(std::string_view text, std::uint64_t seed) {
    std::uint64_t h = 0xCBF29CE484222325ull ^ seed;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ull;
    }
    return h;
}

std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b) {
    // Multiplying only `b` makes the order of the arguments matter.
    std::uint64_t state = a ^ (b * 0x9E3779B97F4A7C15ull);
    return engine::splitMix64(state);
}

}  // namespace soundgen
