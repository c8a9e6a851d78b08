// Fuzz target of the PNG decoder: any bytes either give an image or an error text. A
// decoded image is within the side bound and holds exactly width x height RGBA pixels; a
// small one encodes and decodes back to the same size, the same alpha, and the same colour
// wherever a pixel is opaque or clear (other pixels pass through premultiplied alpha and
// may round). The input is decoded as it is and again with every chunk's CRC made right,
// so that mutations reach the chunk readers instead of stopping at the checksum.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/assets/Crc32.h"
#include "engine/assets/Texture.h"

namespace {

using fuzz::check;

// A copy with the CRC of every whole chunk after the signature set to match its type and data.
std::vector<std::uint8_t> withRightCrcs(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> b(data, data + size);
    std::size_t pos = 8;
    while (pos + 12 <= b.size()) {
        const std::size_t length = (std::size_t{b[pos]} << 24) | (std::size_t{b[pos + 1]} << 16) |
                                   (std::size_t{b[pos + 2]} << 8) | std::size_t{b[pos + 3]};
        if (length > b.size() - pos - 12) break;
        const std::uint32_t crc =
            engine::crc32Of(std::span<const std::uint8_t>(&b[pos + 4], length + 4));
        for (std::size_t i = 0; i < 4; ++i)
            b[pos + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        pos += 12 + length;
    }
    return b;
}

void decodeAndCheck(std::span<const std::uint8_t> bytes) {
    std::string error;
    const auto image = engine::decodePng(bytes, &error);
    if (!image) {
        check(!error.empty());
        return;
    }
    check(image->width >= 1 && image->width <= engine::kMaxImageSide && image->height >= 1 &&
          image->height <= engine::kMaxImageSide);
    const std::size_t pixels =
        static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height);
    check(image->rgba.size() == pixels * 4);
    if (pixels > 256 * 256) return;  // the round trip is kept to small images

    std::vector<std::uint8_t> png;
    check(engine::encodePng(*image, png));
    const auto back = engine::decodePng(png, &error);
    check(back.has_value() && back->width == image->width && back->height == image->height);
    for (std::size_t i = 0; i < pixels * 4; i += 4) {
        const std::uint8_t a = image->rgba[i + 3];
        check(back->rgba[i + 3] == a);
        if (a == 255) {
            for (std::size_t c = 0; c < 3; ++c) check(back->rgba[i + c] == image->rgba[i + c]);
        } else if (a == 0) {
            for (std::size_t c = 0; c < 3; ++c) check(back->rgba[i + c] == 0);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    decodeAndCheck(std::span<const std::uint8_t>(data, size));
    decodeAndCheck(withRightCrcs(data, size));
    return 0;
}
