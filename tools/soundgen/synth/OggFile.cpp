/*
 * Encodes a buffer of interleaved samples as an Ogg Vorbis stream held in memory. Set-up comes
 * first, then the three header packets, then the audio in blocks, and last an end mark that lets
 * the encoder give up what it still holds. After each block the finished packets are drained into
 * Ogg pages, which are appended to the output. One Encoder object owns the library states, so they
 * are released on the error path as well.
 */
#include "synth/OggFile.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <vorbis/vorbisenc.h>

namespace soundgen {

namespace {

constexpr std::size_t kBlockFrames = 4096;  // frames handed to the encoder at a time

// The page's pointers lead into memory owned by the Ogg stream and hold only until the next call
// on it, so the bytes are copied at once.
void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Every libvorbis and libogg state of one encoding, released in reverse order of set-up.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // When the encoder refuses the format, only the info has been set up; the destructor then must
    // not clear the other states.
    bool ready = false;  // everything past vorbis_info was set up

    Encoder() { vorbis_info_init(&info); }
    ~Encoder() {
        if (ready) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
            vorbis_comment_clear(&comment);
        }
        vorbis_info_clear(&info);
    }
    // The library states point at one another (the block at the dsp state, that one at the info),
    // so a copy would share and free the same memory twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Moves every finished packet into the stream and every full page out to `out`.
    void drain(std::vector<std::uint8_t>& out) {
        ogg_packet packet;
        ogg_page page;
        // A block comes out only once enough samples are buffered, so a call may yield none or
        // several. Each block goes through analysis and then bitrate management before its packets
        // can be fetched.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) append(out, page);
            }
        }
    }
};

}  // namespace

// Any kind other than "music" and "voice", even an unknown one, gets the effect quality.
float OggFile::qualityFor(std::string_view kind) {
    if (kind == "music") return kMusicQuality;
    if (kind == "voice") return kVoiceQuality;
    return kEffectQuality;
}

std::uint32_t OggFile::serialFor(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) {
        // Going through unsigned char keeps bytes above 127 from being sign-extended, so the hash
        // is the same whether char is signed or not. The multiplication wraps modulo 2^32.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

std::vector<std::uint8_t> OggFile::encode(const AudioBuffer& buffer, std::string_view name,
                                          float quality) {
    Encoder e;
    const int channels = buffer.channels();
    if (vorbis_encode_init_vbr(&e.info, channels, buffer.sampleRate(), quality) != 0) {
        throw std::runtime_error("the Vorbis encoder has no mode for " + std::to_string(channels) +
                                 " channels at " + std::to_string(buffer.sampleRate()) + " Hz");
    }
    vorbis_comment_init(&e.comment);  // no tags: nothing that varies between builds
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, static_cast<int>(serialFor(name)));
    e.ready = true;

    std::vector<std::uint8_t> out;
    ogg_packet id, comments, codebooks;
    // A decoder needs these three packets, in this order, before it can read any audio.
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page) != 0) append(out, page);  // audio starts a page

    const std::vector<double>& samples = buffer.samples();
    const std::size_t frames = buffer.frames();
    // The last block may be shorter: 10000 frames go in as 4096, 4096 and 1808.
    for (std::size_t at = 0; at < frames; at += kBlockFrames) {
        const std::size_t n = std::min(kBlockFrames, frames - at);
        float** planes = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        for (std::size_t f = 0; f < n; ++f) {
            for (int c = 0; c < channels; ++c) {
                // Interleaved to one plane per channel: in stereo, frame 2 of channel 1 is sample
                // 2 * 2 + 1 = 5.
                const double s = samples[(at + f) * static_cast<std::size_t>(channels) +
                                         static_cast<std::size_t>(c)];
                // Only NaN differs from itself. It becomes silence here because clamp would let it
                // through, while infinities are clamped to full scale.
                planes[c][f] = s == s ? static_cast<float>(std::clamp(s, -1.0, 1.0)) : 0.0f;
            }
        }
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        e.drain(out);
    }
    vorbis_analysis_wrote(&e.dsp, 0);  // the end of the stream
    // The end mark releases the packets still waiting, and the flush after it writes the last page
    // even if it is not full.
    e.drain(out);
    while (ogg_stream_flush(&e.stream, &page) != 0) append(out, page);
    return out;
}

}  // namespace soundgen
