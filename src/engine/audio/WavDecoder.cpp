/*
 * Walks the chunks of a RIFF file in memory and turns the first data chunk into 16-bit samples.
 * decodeWav finds the chunks and checks their sizes, readFormat validates the fmt chunk, and
 * convert relies on both, having no checks of its own. The format has to be known before the data,
 * because its block size is what divides the data into frames. Errors go through fail, which
 * writes the reason only if the caller passed a string.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr int kPcm = 1;
constexpr int kFloat = 3;
constexpr int kExtensible = 0xFFFE;

// Built byte by byte, so neither the host's byte order nor the alignment of `p` matters. The
// result is 32 bits wide so that le32 can shift it by 16 without losing bits.
std::uint32_t le16(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
}
std::uint32_t le32(const std::uint8_t* p) {
    return le16(p) | (le16(p + 2) << 16);
}

// The result is false in every case, so readFormat can report and return in one statement.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = "WAV: " + why;
    return false;
}

std::string chunkName(const std::uint8_t* p) {
    std::string s;
    // Bytes outside printable ASCII become '?', which keeps control characters from a damaged file
    // out of the error text.
    for (int i = 0; i < 4; ++i) s += (p[i] >= 0x20 && p[i] < 0x7f) ? static_cast<char>(p[i]) : '?';
    return s;
}

bool readFormat(const std::uint8_t* p, std::uint64_t size, WavFormat& f, std::string* error) {
    // The caller has checked that `size` bytes are present. Byte 15 is the last one read for a
    // plain header and byte 25 for an extensible one, so the two length checks cover every read
    // here.
    if (size < 16) return fail(error, "the fmt chunk is shorter than 16 bytes");
    int encoding = static_cast<int>(le16(p));
    f.channels = static_cast<int>(le16(p + 2));
    const std::uint32_t rate = le32(p + 4);
    f.blockAlign = static_cast<int>(le16(p + 12));
    f.bitsPerSample = static_cast<int>(le16(p + 14));
    if (encoding == kExtensible) {
        if (size < 40) return fail(error, "the extensible fmt chunk is shorter than 40 bytes");
        encoding = static_cast<int>(le16(p + 24));  // the sub-format GUID begins with the tag
    }
    if (encoding != kPcm && encoding != kFloat)
        return fail(error, "encoding " + std::to_string(encoding) + " is not PCM or float");
    f.encoding = encoding;
    if (f.channels < 1 || f.channels > 8)
        return fail(error, std::to_string(f.channels) + " channels (1 to 8 are read)");
    // Checked while still unsigned: a rate above the range of int would change its value in the
    // cast below.
    if (rate < 1 || rate > 768000)
        return fail(error, "sample rate " + std::to_string(rate) + " is out of range");
    f.sampleRate = static_cast<int>(rate);
    const bool bitsOk = encoding == kPcm ? (f.bitsPerSample == 8 || f.bitsPerSample == 16 ||
                                            f.bitsPerSample == 24 || f.bitsPerSample == 32)
                                         : (f.bitsPerSample == 32 || f.bitsPerSample == 64);
    if (!bitsOk)
        return fail(error, std::to_string(f.bitsPerSample) + " bits a sample are not read");
    // For 16-bit stereo this requires 2 * (16 / 8) = 4. Channels and bits have passed their checks
    // by now, so an accepted block align is at least 1 and decodeWav can divide by it.
    if (f.blockAlign != f.channels * (f.bitsPerSample / 8))
        return fail(error, "block align " + std::to_string(f.blockAlign) +
                               " does not match the channels and bits");
    return true;
}

// Values outside -1 to 1 are clamped, so 2.0 gives 32767 just as 1.0 does. The scale is the same
// on both sides: -1.0 gives -32767, and -32768 is not produced.
std::int16_t fromFloat(double v) {
    // NaN is the one value unequal to itself. It has to be caught first, since clamp would let it
    // through and lround has no defined result for it.
    if (!(v == v)) return 0;  // NaN
    const double s = std::clamp(v, -1.0, 1.0) * 32767.0;
    return static_cast<std::int16_t>(std::lround(s));
}

void convert(const std::uint8_t* p, std::uint64_t frames, const WavFormat& f,
             std::vector<std::int16_t>& out) {
    const std::size_t n = static_cast<std::size_t>(frames) * static_cast<std::size_t>(f.channels);
    out.resize(n);
    const int bytes = f.bitsPerSample / 8;
    for (std::size_t i = 0; i < n; ++i, p += bytes) {
        std::int16_t s = 0;
        if (f.encoding == kPcm) {
            switch (bytes) {
                case 1:
                    // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128
                    // becomes 0 and 255 becomes 32512.
                    s = static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
                    break;
                case 2:
                    s = static_cast<std::int16_t>(le16(p));
                    break;
                default:  // 24 and 32 bits: the two most significant bytes
                    // The lower bytes are dropped without rounding. With 24 bits the read starts
                    // at p + 1, with 32 bits at p + 2.
                    s = static_cast<std::int16_t>(le16(p + bytes - 2));
                    break;
            }
        } else if (bytes == 4) {
            float v = 0;
            const std::uint32_t bits = le32(p);
            // Copying the bits reinterprets them as a float without breaking the aliasing rules.
            std::memcpy(&v, &bits, 4);
            s = fromFloat(static_cast<double>(v));
        } else {
            double v = 0;
            const std::uint64_t bits = std::uint64_t{le32(p)} | (std::uint64_t{le32(p + 4)} << 32);
            std::memcpy(&v, &bits, 8);
            s = fromFloat(v);
        }
        out[i] = s;
    }
}

}  // namespace

std::optional<WavData> decodeWav(std::span<const std::uint8_t> bytes, bool withSamples,
                                 std::string* error) {
    const std::uint64_t size = bytes.size();
    if (size > kMaxWavBytes) {
        fail(error, "the file is larger than " + std::to_string(kMaxWavBytes) + " bytes");
        return std::nullopt;
    }
    const std::uint8_t* b = bytes.data();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        fail(error, "not a RIFF WAVE file");
        return std::nullopt;
    }
    WavData out;
    bool haveFormat = false;
    std::uint64_t pos = 12;
    // A chunk header takes 8 bytes, so a shorter tail is ignored. `pos` is 64 bits wide and a
    // chunk length at most 32, so the sum does not wrap even for a length the file cannot hold.
    while (pos + 8 <= size) {
        const std::uint8_t* h = b + pos;
        std::uint64_t chunk = le32(h + 4);
        const std::uint64_t body = pos + 8;
        // Cannot underflow, as the loop condition guarantees body <= size.
        const std::uint64_t avail = size - body;
        if (std::memcmp(h, "data", 4) == 0) {
            if (!haveFormat) {
                fail(error, "the data chunk comes before the fmt chunk");
                return std::nullopt;
            }
            if (chunk > avail) {
                out.truncated = true;
                chunk = avail;
            }
            // Integer division drops a partial frame: 10 bytes with a block align of 4 give 2
            // frames, and the last 2 bytes are not converted.
            out.frames = chunk / static_cast<std::uint64_t>(out.format.blockAlign);
            if (withSamples) convert(b + body, out.frames, out.format, out.samples);
            return out;
        }
        if (chunk > avail) {
            fail(error, "the " + chunkName(h) + " chunk runs past the end of the file");
            return std::nullopt;
        }
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (!readFormat(b + body, chunk, out.format, error)) return std::nullopt;
            haveFormat = true;
        }
        // A 5-byte chunk therefore moves `pos` on by 6 bytes after its header. If the pad byte is
        // absent at the end of the file, `pos` lands one past `size` and the loop ends.
        pos = body + chunk + (chunk & 1);  // chunks are padded to an even size
    }
    fail(error, haveFormat ? "no data chunk" : "no fmt chunk");
    return std::nullopt;
}

}  // namespace engine
