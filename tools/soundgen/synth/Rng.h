#pragma once
// Deterministic random numbers for noise and babble. Every sound is rendered from a seed
// taken from its own name, so a build renders the same bytes every time and one recipe's
// change never shifts another sound. It is the engine's random stream (xoshiro256**
// seeded through splitmix64); the standard library's distributions are avoided because
// their output differs between libraries.

#include <cstdint>
#include <string_view>

#include "engine/core/RandomStream.h"

namespace soundgen {

class Rng {
public:
    explicit Rng(std::uint64_t seed = 1) : stream_(seed) {}

    std::uint64_t next() { return stream_.next(); }  // 64 uniformly random bits
    double unit() { return stream_.unitDouble(); }   // uniform in [0, 1)
    double bipolar() { return unit() * 2.0 - 1.0; }  // uniform in [-1, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n);  // uniform in [0, n); 0 when n <= 0
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }  // inclusive

private:
    engine::RandomStream stream_;
};

// FNV-1a over the text, folded with a seed: stable seeds from sound and clip names.
std::uint64_t hashText(std::string_view text, std::uint64_t seed = 0);

// Combines two seeds into one (for per-layer and per-repeat streams).
std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b);

}  // namespace soundgen
