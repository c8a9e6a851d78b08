/*
 * Produces repeatable random numbers: a seed is expanded into four state words, next() steps them,
 * and the other draws shape its 64-bit result. RandomStreams gives each stream its own seed, mixed
 * from the game seed and the stream's id. The order and number of draws decide all later values of
 * a stream.
 */
#include "engine/core/RandomStream.h"

namespace engine {

std::uint64_t splitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

void RandomStream::reseed(std::uint64_t seed) {
    std::uint64_t st = seed;
    // The four outputs come from different states and so differ from each other, which rules out
    // the all-zero state that the generator could never leave.
    for (auto& w : s_) w = splitMix64(st);
}

namespace {
__extension__ using U128 = unsigned __int128;
// k must be 1 to 63, as a shift by 64 is undefined.
inline std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

std::uint64_t RandomStream::next() {
    // xoshiro256**
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

std::uint64_t RandomStream::below(std::uint64_t n) {
    if (n == 0) return 0;
    // Lemire's multiply-and-reject: unbiased for every n.
    U128 m = static_cast<U128>(next()) * n;
    auto low = static_cast<std::uint64_t>(m);
    if (low < n) {
        // This is 2^64 mod n, computed in 64 bits; for n = 6 it is 4, so low values 0 to 3 are
        // drawn again. It is below n, so the outer test avoids most divisions.
        const std::uint64_t threshold = (0 - n) % n;
        while (low < threshold) {
            m = static_cast<U128>(next()) * n;
            low = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
}

std::int64_t RandomStream::range(std::int64_t lo, std::int64_t hi) {
    if (hi < lo) return lo;
    const auto span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    // For the full 64-bit range span + 1 would wrap to 0 and below() would return 0 each time.
    if (span == ~std::uint64_t{0}) return static_cast<std::int64_t>(next());
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + below(span + 1));
}

float RandomStream::unit() {
    // Keeps 24 bits, as many as a float holds exactly, so the largest result is 1 - 2^-24 and
    // never rounds up to 1.
    return static_cast<float>(next() >> 40) * 0x1.0p-24f;
}

double RandomStream::unitDouble() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

float RandomStream::rangeFloat(float lo, float hi) {
    return lo + (hi - lo) * unit();
}

void RandomStreams::reseed(std::uint64_t gameSeed) {
    seed_ = gameSeed;
    auto derive = [gameSeed](StreamId id) {
        std::uint64_t st = gameSeed ^ (static_cast<std::uint64_t>(id) * 0xD1B54A32D192ED03ULL);
        return splitMix64(st);
    };
    logic.reseed(derive(StreamId::Logic));
    board.reseed(derive(StreamId::Board));
    cosmetic.reseed(derive(StreamId::Cosmetic));
}

}  // namespace engine
