/*
 * Converts audio buffers to 16-bit PCM WAV bytes and back. encode() writes a fixed 44-byte header
 * followed by the samples, while decode() walks the chunks of a byte span and gives either a
 * filled WavInfo or a reason for refusing. toBuffer() then turns the decoded integers into
 * doubles. Numbers are built and read byte by byte with shifts, so the result does not depend on
 * the byte order of the machine.
 */
#include "synth/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace soundgen {

namespace {

// Low byte first, as WAV requires: 0x1234 is written as 34 12. Bits above the lowest 16 are
// dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Does no bounds check; the caller must make sure that at + 1 lies inside the span, or at + 3 for
// get32().
std::uint32_t get16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8);
}

std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) {
    return get16(b, at) | (get16(b, at + 2) << 16);
}

bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

// Lets decode() refuse in one statement; `error` may be null when the caller does not want the
// reason.
std::optional<WavInfo> failWith(std::string* error, const char* message) {
    if (error) *error = message;
    return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> WavFile::encode(const AudioBuffer& buffer) {
    const auto channels = static_cast<std::uint32_t>(buffer.channels());
    const auto rate = static_cast<std::uint32_t>(buffer.sampleRate());
    const auto dataBytes = static_cast<std::uint32_t>(buffer.samples().size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes minus 8 is 36, plus the
    // data.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, rate);
    // Bytes per second, then bytes per frame: 22050 Hz mono gives 44100 and 2.
    put32(out, rate * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (double s : buffer.samples()) {
        // Clamping comes first so that the rounded value fits 16 bits. Full scale maps to 32767
        // and -32767; -32768 is never written.
        const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        put16(out,
              static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
    return out;
}

std::optional<WavInfo> WavFile::decode(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.size() > kMaxBytes) return failWith(error, "larger than 64 MiB");
    // The length test must come first, because tagIs() reads four bytes without checking.
    if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
        return failWith(error, "not a RIFF WAVE file");
    }
    WavInfo info;
    bool haveFormat = false;
    std::size_t at = 12;
    // Needs a whole chunk header of tag and size; a tail shorter than 8 bytes is ignored.
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = get32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees body <= bytes.size(), so the subtraction cannot wrap, and
        // the reads inside the chunk rest on this test.
        if (size > bytes.size() - body)
            return failWith(error, "a chunk runs past the end of the file");
        if (tagIs(bytes, at, "fmt ")) {
            if (size < 16) return failWith(error, "the fmt chunk is shorter than 16 bytes");
            if (get16(bytes, body) != 1) return failWith(error, "not PCM");
            info.channels = static_cast<int>(get16(bytes, body + 2));
            info.sampleRate = static_cast<int>(get32(bytes, body + 4));
            info.bitsPerSample = static_cast<int>(get16(bytes, body + 14));
            const std::uint32_t align = get16(bytes, body + 12);
            if (info.channels < 1 || info.channels > 8)
                return failWith(error, "channel count out of range");
            // A stored rate too large for an int turns negative in the cast and is caught by the
            // lower bound.
            if (info.sampleRate < 1 || info.sampleRate > 384000)
                return failWith(error, "sample rate out of range");
            if (info.bitsPerSample != 16) return failWith(error, "not 16-bit samples");
            if (align != static_cast<std::uint32_t>(info.channels) * 2)
                return failWith(error, "block size does not match");
            haveFormat = true;
        } else if (tagIs(bytes, at, "data")) {
            // The frame size depends on the channel count, so the format has to be known by now;
            // its check for at least one channel also keeps the modulo below from dividing by
            // zero.
            if (!haveFormat) return failWith(error, "data before the fmt chunk");
            const std::size_t frameBytes = static_cast<std::size_t>(info.channels) * 2;
            if (size % frameBytes != 0) return failWith(error, "data is not whole frames");
            info.frames = size / frameBytes;
            info.samples.resize(size / 2);
            for (std::size_t i = 0; i < info.samples.size(); ++i) {
                // Going through the unsigned 16-bit type restores the sign: 0xFFFF becomes -1.
                info.samples[i] = static_cast<std::int16_t>(
                    static_cast<std::uint16_t>(get16(bytes, body + i * 2)));
            }
            // The first data chunk ends the search, so chunks after it are not examined. An empty
            // one succeeds with zero frames.
            return info;
        }
        // Chunks of other kinds are skipped here. A size of 5 advances 6 bytes past the body's
        // start; if that lands beyond the end, the loop simply stops.
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    return failWith(error, haveFormat ? "no data chunk" : "no fmt chunk");
}

// Expects frames * channels samples, as decode() provides. Dividing by 32768 maps -32768 to
// exactly -1, but encode() scales by 32767, so a round trip is not exact: 1.0 comes back as about
// 0.99997.
AudioBuffer WavFile::toBuffer(const WavInfo& info) {
    AudioBuffer buffer(info.channels, info.sampleRate, info.frames);
    for (std::size_t f = 0; f < info.frames; ++f) {
        for (int c = 0; c < info.channels; ++c) {
            buffer.at(f, c) = info.samples[f * static_cast<std::size_t>(info.channels) +
                                           static_cast<std::size_t>(c)] /
                              32768.0;
        }
    }
    return buffer;
}

}  // namespace soundgen
