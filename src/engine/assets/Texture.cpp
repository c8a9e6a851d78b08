/*
 * Converts between PNG bytes and Image pixels through Cairo, and wraps images as textures. Images
 * hold straight-alpha RGBA bytes in rows without padding, while Cairo works on premultiplied
 * native-endian words with a stride, so decodePng and encodePng convert each pixel. Sizes are read
 * from the PNG header before any decoding, which bounds what gets allocated. A texture can also be
 * made from the header alone, in which case its image has dimensions but no pixels. Code that
 * reads pixels therefore has to allow for an empty rgba.
 */
#include "engine/assets/Texture.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

// Packs a pixel as 0xRRGGBBAA. Coordinates outside the image, and images without pixels, give 0,
// which is also the value of transparent black.
std::uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty()) return 0;
    // Widened before multiplying so that large images do not overflow int. At width 2, pixel (1,
    // 1) starts at byte (1 * 2 + 1) * 4 = 12.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) |
           (std::uint32_t{rgba[i + 2]} << 8) | std::uint32_t{rgba[i + 3]};
}

namespace {

// The cursor that readChunk moves through the input. It only borrows the bytes, which must stay
// alive for the whole decode.
struct ReadState {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length) {
    auto* st = static_cast<ReadState*>(closure);
    // Cairo needs exactly the requested length, so a truncated file ends in a read error instead
    // of a short copy.
    if (st->pos + length > st->bytes.size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, st->bytes.data() + st->pos, length);
    st->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writeChunk(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool pngHeaderFits(std::span<const std::uint8_t> b, std::string* error) {
    // The 24 bytes are the signature (8), the chunk length and type (4 + 4), and the width and
    // height (4 + 4), so both reads below stay in range.
    if (b.size() < 24 || !hasPngSignature(b)) {
        if (error) *error = "not a PNG file";
        return false;
    }
    auto be32 = [&](std::size_t o) {
        return (std::uint32_t{b[o]} << 24) | (std::uint32_t{b[o + 1]} << 16) |
               (std::uint32_t{b[o + 2]} << 8) | std::uint32_t{b[o + 3]};
    };
    // PNG stores numbers with the high byte first, so the bytes 00 00 01 00 mean 256 on any
    // machine.
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(kMaxImageSide) ||
        h > static_cast<std::uint32_t>(kMaxImageSide)) {
        if (error) *error = "PNG size out of bounds";
        return false;
    }
    return true;
}

}  // namespace

bool hasPngSignature(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test comes first so that memcmp does not read past the end of a short input.
    return bytes.size() >= sizeof kSignature &&
           std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    // Check the header's size first: Cairo would otherwise allocate whatever it claims.
    if (!pngHeaderFits(bytes, error)) return std::nullopt;
    ReadState st{bytes, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readChunk, &st);
    // Cairo reports failure through a surface in an error state, not a null pointer, so the status
    // is what has to be checked.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        if (error)
            *error = std::string("PNG decode failed: ") +
                     cairo_status_to_string(cairo_surface_status(s));
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    cairo_surface_flush(s);
    Image img;
    img.width = cairo_image_surface_get_width(s);
    img.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const cairo_format_t fmt = cairo_image_surface_get_format(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    for (int y = 0; y < img.height; ++y) {
        // Rows are found by stride because Cairo may pad them beyond width * 4 bytes.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < img.width; ++x) {
            const std::uint32_t p = row[x];  // premultiplied ARGB in native order
            // In Cairo's RGB24 format the top byte is unused and may hold anything, so pixels
            // without alpha are made opaque.
            std::uint32_t a = fmt == CAIRO_FORMAT_ARGB32 ? (p >> 24) & 0xff : 0xff;
            std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Alpha 0 would divide by zero, and alpha 255 leaves the colour as it is.
            if (a != 0 && a != 0xff) {
                // Undoes the premultiplication, with a / 2 added to round to the nearest value.
                // For r = 64 and a = 128 this is (16320 + 64) / 128 = 128. The min guards against
                // a colour larger than its alpha, which would overflow the byte.
                r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
            }
            std::uint8_t* o =
                &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                           static_cast<std::size_t>(x)) *
                          4];
            o[0] = static_cast<std::uint8_t>(r);
            o[1] = static_cast<std::uint8_t>(g);
            o[2] = static_cast<std::uint8_t>(b);
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
    cairo_surface_destroy(s);
    return img;
}

// Reads the dimensions without decoding, so damage to the pixel data goes unnoticed. On failure
// width and height are left untouched.
bool pngSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
    // The signature, then the first chunk: length (4), "IHDR", width (4), height (4).
    if (bytes.size() < 24 || !hasPngSignature(bytes)) return false;
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return false;
    const auto be32 = [&](std::size_t at) {
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
               (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
    // The bound just checked also keeps the value within int.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool encodePng(const Image& image, std::vector<std::uint8_t>& out) {
    if (image.width <= 0 || image.height <= 0) return false;
    // Turns away images that carry only a size, as well as short buffers. Bytes beyond the last
    // pixel are ignored.
    if (image.rgba.size() <
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p =
                &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                             static_cast<std::size_t>(x)) *
                            4];
            const std::uint32_t a = p[3];
            // Premultiplies with rounding: 128 at alpha 128 gives (16384 + 127) / 255 = 64, which
            // decodePng turns back into 128. The result never exceeds alpha, as Cairo's format
            // requires. At alpha 0 the colour is lost.
            const std::uint32_t r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255,
                                b = (p[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Cairo has to be told that the pixels were written directly, or it may go on using what it
    // knew of the surface before.
    cairo_surface_mark_dirty(s);
    // Cleared only now, so the earlier refusals leave the caller's buffer alone, while a failed
    // write can leave part of a PNG in it.
    out.clear();
    const bool ok = cairo_surface_write_to_png_stream(s, writeChunk, &out) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

TexturePtr textureFromPng(std::string name, std::span<const std::uint8_t> bytes,
                          std::string* error) {
    auto image = decodePng(bytes, error);
    if (!image) return nullptr;
    return std::make_shared<Texture>(std::move(name),
                                     std::make_shared<const Image>(std::move(*image)));
}

// Makes a texture that knows its size but holds no pixels, at the cost of reading 24 bytes. Its
// image's pixel() gives 0 everywhere.
TexturePtr sizedTextureFromPng(std::string name, std::span<const std::uint8_t> bytes,
                               std::string* error) {
    auto image = std::make_shared<Image>();
    if (!pngSize(bytes, image->width, image->height)) {
        if (error != nullptr) *error = "not a PNG of a size that can be decoded";
        return nullptr;
    }
    return std::make_shared<Texture>(std::move(name), std::move(image));
}

// The image must not be null. The sizes are read through image_ because the parameter has been
// moved from, so image_ has to be declared ahead of width_ and height_.
Texture::Texture(std::string name, std::shared_ptr<const Image> image)
    : name_(std::move(name)),
      image_(std::move(image)),
      width_(image_->width),
      height_(image_->height) {
    // Shared by all textures in the process and atomic, so textures made on different threads
    // still get different ids. Ids start at 1 and are not reused when a texture goes away.
    static std::atomic<std::uint64_t> next{1};
    id_ = next++;
}

}  // namespace engine
