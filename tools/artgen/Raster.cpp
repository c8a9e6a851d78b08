/*
 * Moves pixels between Cairo image surfaces and a tightly packed array of 32-bit words. Pixels are
 * copied in from a surface, measured, cut and pasted as plain words, then wrapped in a temporary
 * surface for encoding. Cairo may pad its rows, so both crossings copy row by row with the stride,
 * while the steps between index by width alone.
 */
#include "Raster.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace artgen {

Raster::Raster(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

Raster Raster::fromSurface(cairo_surface_t* surface) {
    // Pending drawing must be finished before the pixel memory is read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Raster r(w, h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&r.at(0, y), data + static_cast<std::ptrdiff_t>(y) * stride,
                    static_cast<std::size_t>(w) * 4);
    return r;
}

PixelRect Raster::opaqueBounds() const {
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row =
            &pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
        for (int x = 0; x < width_; ++x) {
            // Alpha is the top byte of the word, whatever the machine's byte order.
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {0, 0, 1, 1};
    // Both corners are inclusive, hence the + 1: opaque pixels at (2, 1) and (5, 3) give {2, 1, 4,
    // 3}.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Raster Raster::crop(const PixelRect& r) const {
    Raster out(r.w, r.h);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const int sx = r.x + x, sy = r.y + y;
            // Parts of the rectangle outside the picture stay transparent: with r.x = -1, column 0
            // of the result is empty and column 1 holds source column 0.
            if (sx >= 0 && sy >= 0 && sx < width_ && sy < height_) out.at(x, y) = at(sx, sy);
        }
    return out;
}

void Raster::blit(const Raster& src, int x, int y) {
    for (int j = 0; j < src.height_; ++j) {
        const int dy = y + j;
        if (dy < 0 || dy >= height_) continue;
        for (int i = 0; i < src.width_; ++i) {
            const int dx = x + i;
            // Replaces the target without blending, so transparent source pixels erase what was
            // there.
            if (dx >= 0 && dx < width_) at(dx, dy) = src.at(i, j);
        }
    }
}

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<std::uint8_t> Raster::png() const {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width_);
    std::vector<unsigned char> data(static_cast<std::size_t>(stride) *
                                    static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y)
        std::memcpy(data.data() + static_cast<std::ptrdiff_t>(y) * stride,
                    &pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)],
                    static_cast<std::size_t>(width_) * 4);
    // The surface borrows the memory of `data`, which must outlive it.
    cairo_surface_t* s = cairo_image_surface_create_for_data(data.data(), CAIRO_FORMAT_ARGB32,
                                                             width_, height_, stride);
    std::vector<std::uint8_t> out;
    const cairo_status_t st = cairo_surface_write_to_png_stream(s, appendBytes, &out);
    // Destroyed before the status check, so the throw below does not leak it.
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("PNG encoding failed: ") + cairo_status_to_string(st));
    return out;
}

}  // namespace artgen
