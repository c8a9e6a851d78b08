// Kept out of line: inlined into the tests, GCC's flow analysis flags the growing byte
// vectors with false overflow warnings.
#include "WavBuilder.h"

namespace test {

// Keeps the low 16 bits only: 0x12345 is stored as the bytes 45 23.
void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
// `id` must have at least four characters; its terminator is not written.
void putId(std::vector<std::uint8_t>& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(id[i]));
}

std::vector<std::uint8_t> buildWav(const WavLayout& s) {
    std::vector<std::uint8_t> fmt;
    putId(fmt, "fmt ");
    // The extensible form adds a 2-byte length and 22 bytes of extension to the 16 common ones,
    // which makes 40.
    const bool ext = s.encoding == 0xFFFE;
    put32(fmt, ext ? 40 : 16);
    put16(fmt, static_cast<std::uint32_t>(s.encoding));
    put16(fmt, static_cast<std::uint32_t>(s.channels));
    put32(fmt, static_cast<std::uint32_t>(s.sampleRate));
    // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes a frame. A block alignment set by the layout
    // also changes the byte rate written next.
    const int align = s.blockAlign.value_or(s.channels * s.bits / 8);
    put32(fmt, static_cast<std::uint32_t>(s.sampleRate * align));
    put16(fmt, static_cast<std::uint32_t>(align));
    put16(fmt, static_cast<std::uint32_t>(s.bits));
    if (ext) {
        // 22 counts the bytes after this field: 2 for the valid bits, 4 for the channel mask and
        // 16 for the sub-format, whose first 2 are subEncoding.
        put16(fmt, 22);
        put16(fmt, static_cast<std::uint32_t>(s.bits));
        put32(fmt, 0);
        put16(fmt, static_cast<std::uint32_t>(s.subEncoding));
        const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), guidTail, guidTail + 14);
    }
    std::vector<std::uint8_t> data;
    putId(data, "data");
    put32(data, s.dataSize.value_or(static_cast<std::uint32_t>(s.data.size())));
    data.insert(data.end(), s.data.begin(), s.data.end());

    std::vector<std::uint8_t> out;
    putId(out, "RIFF");
    // Holds the place of the RIFF size, which is filled in once the whole length is known.
    put32(out, 0);
    putId(out, "WAVE");
    if (s.dataBeforeFormat) {
        out.insert(out.end(), data.begin(), data.end());
        out.insert(out.end(), fmt.begin(), fmt.end());
    } else {
        out.insert(out.end(), fmt.begin(), fmt.end());
        out.insert(out.end(), s.chunkBeforeData.begin(), s.chunkBeforeData.end());
        out.insert(out.end(), data.begin(), data.end());
    }
    // The size leaves out the 8 bytes of the RIFF tag and the size itself. With 16 sample bytes
    // and the plain format the file has 12 + 24 + 8 + 16 = 60 bytes, so 52 is stated.
    const std::uint32_t riff = s.riffSize.value_or(static_cast<std::uint32_t>(out.size() - 8));
    for (int i = 0; i < 4; ++i)
        out[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(riff >> (8 * i));
    return out;
}

// A 16-bit mono PCM file of `frames` frames at `rate`, samples counting up from 0.
std::vector<std::uint8_t> pcm16(int frames, int rate) {
    WavLayout s;
    s.sampleRate = rate;
    // The mask keeps samples from turning negative: frame 32767 holds 32767 and frame 32768 starts
    // again at 0.
    for (int i = 0; i < frames; ++i) put16(s.data, static_cast<std::uint32_t>(i & 0x7fff));
    return buildWav(s);
}

}  // namespace test
