/*
 * Encodes interleaved float samples into a complete Ogg Vorbis file in memory, and splits such a
 * file back into its pages. Samples go in chunks through the encoder's analysis state, come out as
 * packets, and are queued in an Ogg stream that hands back pages, which are appended to one byte
 * vector. The changes a layout asks for are made to packets before they are queued, so the pages
 * built from them still carry matching checksums.
 */
#include "OggBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <vorbis/vorbisenc.h>

namespace test {

namespace {

void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> buildOgg(const OggLayout& s) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, s.channels, s.sampleRate, s.quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("no Vorbis mode for this format");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, s.serial);

    std::vector<std::uint8_t> out;
    ogg_page page;
    ogg_packet id, comments, books;
    vorbis_analysis_headerout(&vd, &vc, &id, &comments, &books);
    // The packet's bytes belong to the encoder, so the hook edits a copy and may even change its
    // length. The copy has to live until ogg_stream_packetin has taken the bytes into the stream.
    std::vector<std::uint8_t> idBytes(id.packet, id.packet + id.bytes);
    if (s.patchIdHeader) s.patchIdHeader(idBytes);
    id.packet = idBytes.data();
    id.bytes = static_cast<long>(idBytes.size());
    ogg_stream_packetin(&os, &id);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &books);
    while (ogg_stream_flush(&os, &page) != 0) append(out, page);

    const auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                // Only the last packet carries the end-of-stream mark, so the stated length
                // changes while the positions of earlier packets stay true.
                if (op.e_o_s && s.lastGranule) op.granulepos = *s.lastGranule;
                ogg_stream_packetin(&os, &op);
                // A flush forces out a page for what is queued, while pageout waits until enough
                // has gathered for a full page.
                if (s.pagePerPacket) {
                    while (ogg_stream_flush(&os, &page) != 0) append(out, page);
                } else {
                    while (ogg_stream_pageout(&os, &page) != 0) append(out, page);
                }
            }
        }
    };
    const auto channels = static_cast<std::size_t>(s.channels);
    // Samples that do not fill a whole frame are dropped: 5 samples in 2 channels make 2 frames.
    const std::size_t frames = s.samples.size() / channels;
    for (std::size_t at = 0; at < frames; at += 1024) {
        const std::size_t n = std::min<std::size_t>(1024, frames - at);
        float** planes = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (std::size_t f = 0; f < n; ++f)
            for (std::size_t c = 0; c < channels; ++c)
                planes[c][f] = s.samples[(at + f) * channels + c];
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // Writing zero frames tells the encoder that the input has ended. Without it the last blocks
    // would stay inside, and no packet would get the end-of-stream mark that lastGranule depends
    // on.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page) != 0) append(out, page);

    // Torn down in reverse order of set-up, as the block refers to the analysis state and that
    // state to the info.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<float> sine(int channels, int rate, double seconds, double hz, double amplitude) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> out(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        for (int c = 0; c < channels; ++c) {
            const double v = c == 0 ? amplitude * std::sin(2.0 * std::numbers::pi * hz * t)
                                    : amplitude / 2 * std::sin(4.0 * std::numbers::pi * hz * t);
            out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<float>(v);
        }
    }
    return out;
}

std::vector<OggPage> oggPages(const std::vector<std::uint8_t>& b) {
    std::vector<OggPage> pages;
    std::size_t at = 0;
    while (at + 27 <= b.size()) {
        // Byte 26 of a page header counts the segments, and the table after it gives the length of
        // each. Two segments of 255 and 10 bytes make a page of 27 + 2 + 265 = 294 bytes.
        const std::size_t segments = b[at + 26];
        if (at + 27 + segments > b.size()) break;
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) size += b[at + 27 + i];
        pages.push_back({at, size});
        at += size;
    }
    return pages;
}

}  // namespace test
