#include "engine/audio/OggDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

// The header's ready-made callbacks work on FILE*; we read from memory and would only get
// unused-variable warnings from them.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace engine {
namespace {

constexpr int kMaxChannels = 8;
constexpr long kMaxRate = 768000;

bool fail(std::string* error, const std::string& why) {
    if (error) *error = "OGG: " + why;
    return false;
}

std::string openError(int code) {
    switch (code) {
        case OV_EREAD:
            return "the bytes cannot be read";
        case OV_ENOTVORBIS:
            return "not a Vorbis stream";
        case OV_EVERSION:
            return "a Vorbis version this reader does not know";
        case OV_EBADHEADER:
            return "a broken Vorbis header";
        case OV_EFAULT:
            return "the decoder failed";
        default:
            return "the stream does not open (error " + std::to_string(code) + ")";
    }
}

// The bytes as libvorbisfile's data source: reads, seeks and tells stay within them.
struct MemorySource {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

std::size_t readMemory(void* to, std::size_t size, std::size_t count, void* source) {
    auto* s = static_cast<MemorySource*>(source);
    if (size == 0 || count == 0) return 0;
    const std::size_t items = std::min(count, (s->bytes.size() - s->pos) / size);
    std::memcpy(to, s->bytes.data() + s->pos, items * size);
    s->pos += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemorySource*>(source);
    const auto size = static_cast<ogg_int64_t>(s->bytes.size());
    ogg_int64_t base = 0;
    switch (whence) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            base = static_cast<ogg_int64_t>(s->pos);
            break;
        case SEEK_END:
            base = size;
            break;
        default:
            return -1;
    }
    if (offset < -size || offset > size) return -1;  // also keeps base + offset from overflowing
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > size) return -1;
    s->pos = static_cast<std::size_t>(to);
    return 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<MemorySource*>(source)->pos);
}

std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

// The Ogg page checksum: CRC-32 with the polynomial 0x04c11db7, most significant bit
// first, no reflection, computed with the checksum field taken as zero.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
        t[i] = r;
    }
    return t;
}();

constexpr std::size_t kPageHeader = 27;  // a page header without its segment table

// The size of the intact page (whole, its checksum right) at `at`, or 0 when there is none.
// `checked` counts the bytes whose checksum was computed.
std::size_t intactPageAt(std::span<const std::uint8_t> b, std::size_t at, std::size_t& checked) {
    if (at + kPageHeader > b.size()) return 0;
    const std::size_t segments = b[at + 26];
    if (at + kPageHeader + segments > b.size()) return 0;
    std::size_t size = kPageHeader + segments;
    for (std::size_t i = 0; i < segments; ++i) size += b[at + kPageHeader + i];
    if (at + size > b.size()) return 0;
    checked += size;
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = i >= 22 && i < 26 ? 0 : b[at + i];
        crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ byte) & 0xff];
    }
    return crc == le32(b.data() + at + 22) ? size : 0;
}

// Why the bytes are not one logical stream, or nothing when they are. Every intact page
// anywhere in them, even one inside another's body, must have the same serial number:
// libogg takes only intact pages, and libvorbisfile's seeks may land anywhere. Checking a
// false "OggS" costs up to a page of checksum, so the work is bounded: bytes made of
// little else are refused (libogg's own resync over them would be as slow).
std::optional<std::string> notOneStream(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::size_t budget = 4 * bytes.size() + (1u << 20);
    std::size_t checked = 0;
    std::optional<std::uint32_t> serial;
    for (std::size_t at = text.find("OggS"); at != std::string_view::npos;
         at = text.find("OggS", at + 1)) {
        const std::size_t page = intactPageAt(bytes, at, checked);
        if (checked > budget) return "too many broken pages";
        if (page == 0) continue;
        const std::uint32_t s = le32(bytes.data() + at + 14);
        if (serial && *serial != s) return "a chained file (several streams) is not read";
        serial = s;
    }
    return std::nullopt;
}

// Clears an opened stream however decoding ends. On a failed open libvorbisfile has
// cleared it already.
struct OpenFile {
    OggVorbis_File file{};
    bool open = false;
    ~OpenFile() {
        if (open) ov_clear(&file);
    }
};

}  // namespace

std::optional<OggData> decodeOgg(std::span<const std::uint8_t> bytes, bool withSamples,
                                 std::string* error) {
    if (bytes.size() > kMaxOggBytes) {
        fail(error, "the file is larger than " + std::to_string(kMaxOggBytes) + " bytes");
        return std::nullopt;
    }
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        fail(error, "not an Ogg stream");
        return std::nullopt;
    }

    // Chained files (streams one after another) are refused: clips are one stream, and
    // libvorbisfile's handling of broken chains is its weakest part (it leaks on some).
    if (const auto problem = notOneStream(bytes)) {
        fail(error, *problem);
        return std::nullopt;
    }

    MemorySource source{bytes};
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    OpenFile ogg;
    if (const int rc = ov_open_callbacks(&source, &ogg.file, nullptr, 0, callbacks); rc < 0) {
        fail(error, openError(rc));
        return std::nullopt;
    }
    ogg.open = true;
    OggVorbis_File* vf = &ogg.file;

    const vorbis_info* first = ov_info(vf, 0);
    if (first == nullptr || ov_streams(vf) != 1) {
        fail(error, "no stream information");
        return std::nullopt;
    }
    if (first->channels < 1 || first->channels > kMaxChannels) {
        fail(error, std::to_string(first->channels) + " channels (1 to 8 are read)");
        return std::nullopt;
    }
    if (first->rate < 1 || first->rate > kMaxRate) {
        fail(error, "sample rate " + std::to_string(first->rate) + " is out of range");
        return std::nullopt;
    }
    OggData out;
    out.channels = first->channels;
    out.sampleRate = static_cast<int>(first->rate);
    const auto channels = static_cast<std::uint64_t>(out.channels);
    const std::uint64_t maxFrames = kMaxOggSamples / channels;
    const std::string tooLong = "longer than " + std::to_string(kMaxOggSamples) + " samples";

    const ogg_int64_t stated = ov_pcm_total(vf, -1);
    if (stated < 0) {
        fail(error, "the stream states no length");
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(stated) > maxFrames) {
        fail(error, tooLong);
        return std::nullopt;
    }
    if (!withSamples) {
        out.frames = static_cast<std::uint64_t>(stated);
        return out;
    }

    // The stated length is a hint only: a lying stream cannot make us reserve more than a
    // generous multiple of its own size.
    out.samples.reserve(
        static_cast<std::size_t>(std::min(static_cast<std::uint64_t>(stated) * channels,
                                          static_cast<std::uint64_t>(bytes.size()) * 64u)));
    constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
    std::array<char, 16384> chunk;
    int holes = 0;
    int link = 0;
    while (true) {
        const long got =
            ov_read(vf, chunk.data(), static_cast<int>(chunk.size()), kBigEndian, 2, 1, &link);
        if (got == 0) break;  // the end
        if (got == OV_HOLE) {
            out.damaged = true;
            if (++holes > kMaxOggHoles) break;
            continue;
        }
        if (got < 0) {  // a bad link or packet: keep what decoded so far
            out.damaged = true;
            break;
        }
        const std::size_t count = static_cast<std::size_t>(got) / sizeof(std::int16_t);
        if (out.samples.size() + count > maxFrames * channels) {
            fail(error, tooLong);
            return std::nullopt;
        }
        const std::size_t at = out.samples.size();
        out.samples.resize(at + count);
        std::memcpy(out.samples.data() + at, chunk.data(), count * sizeof(std::int16_t));
    }
    out.samples.resize(out.samples.size() - out.samples.size() % channels);  // whole frames
    out.frames = out.samples.size() / channels;
    if (out.damaged && out.frames == 0) {
        fail(error, "the stream is damaged and nothing in it decodes");
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
