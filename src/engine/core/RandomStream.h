#pragma once
// Seeded random streams. The rules and the computer player draw from `logic`, the board's
// shuffles and junctions from `board`, tips and voices from `cosmetic`, so that a cosmetic
// draw never shifts a game's outcome. All three derive from one game seed.

#include <cstdint>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    std::uint64_t next();                                  // 64 uniformly random bits
    std::uint64_t below(std::uint64_t n);                  // uniform in [0, n); 0 when n is 0
    std::int64_t range(std::int64_t lo, std::int64_t hi);  // uniform in [lo, hi], inclusive
    int belowInt(int n) {
        return n <= 0 ? 0 : static_cast<int>(below(static_cast<std::uint64_t>(n)));
    }
    float unit();                          // uniform float in [0, 1)
    double unitDouble();                   // uniform double in [0, 1)
    float rangeFloat(float lo, float hi);  // uniform in [lo, hi)

private:
    std::uint64_t s_[4];
};

enum class StreamId : std::uint64_t { Logic = 1, Board = 2, Cosmetic = 3 };

class RandomStreams {
public:
    explicit RandomStreams(std::uint64_t gameSeed = 1) { reseed(gameSeed); }
    void reseed(std::uint64_t gameSeed);  // restarts every stream from one seed
    std::uint64_t seed() const { return seed_; }

    RandomStream logic;     // rules and the computer player
    RandomStream board;     // engine and board: shuffles, junctions
    RandomStream cosmetic;  // tips, voices, decoration

private:
    std::uint64_t seed_ = 1;
};

// splitmix64, used to expand seeds.
std::uint64_t splitMix64(std::uint64_t& state);

}  // namespace engine
