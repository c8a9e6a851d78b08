#pragma once
// A rendered picture: Cairo's ARGB32 pixels (premultiplied, native-endian 32-bit words,
// rows from the top, no row padding). It knows its opaque bounds for trimming, copies
// parts of itself into an atlas page and writes itself as PNG.

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace artgen {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Raster {
public:
    Raster() = default;
    Raster(int width, int height);                        // transparent
    static Raster fromSurface(cairo_surface_t* surface);  // copies an image surface's pixels

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }
    std::uint32_t& at(int x, int y) {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }

    // The smallest rectangle holding every pixel with alpha above 0; a 1x1 rectangle at
    // the origin when the picture is empty (an atlas element is never 0 pixels wide).
    PixelRect opaqueBounds() const;
    Raster crop(const PixelRect& r) const;
    void blit(const Raster& src, int x, int y);  // copies src's pixels with its top-left at (x, y)

    // Encodes as PNG (straight alpha), the same bytes for the same pixels.
    std::vector<std::uint8_t> png() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace artgen
