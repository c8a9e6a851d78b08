#pragma once
// Decoded images and the textures made from them. Images are decoded once in the engine
// (PNG through Cairo), so the headless and the window backends agree on every size and
// pixel; a backend uploads the pixels when it first draws a texture.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Straight (not premultiplied) RGBA, 8 bits a channel, rows from the top. A size-only
// image (sizedTextureFromPng) has a size and no pixels: rgba is empty.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, or none

    std::uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA, 0 outside
};

// True when the bytes begin with the eight-byte PNG signature (nothing more is checked).
bool hasPngSignature(std::span<const std::uint8_t> bytes);
// Decodes a PNG held in memory; bounded to kMaxImageSide pixels a side.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// The size a PNG's header (its IHDR chunk) gives, without decoding the pixels; false when
// the bytes are no PNG or the size is outside decodePng's bounds.
bool pngSize(std::span<const std::uint8_t> bytes, int& width, int& height);
// Encodes RGBA pixels as PNG (screenshots, generated art); false for a size-only image.
bool encodePng(const Image& image, std::vector<std::uint8_t>& out);
inline constexpr int kMaxImageSide = 8192;

// A texture: a name, whole-pixel size, its pixels, and a slot for the backend's handle.
class Texture {
public:
    Texture(std::string name, std::shared_ptr<const Image> image);
    const std::string& name() const { return name_; }  // the resource path it came from
    int width() const { return width_; }               // whole pixels
    int height() const { return height_; }
    const Image& image() const { return *image_; }
    std::uint64_t id() const { return id_; }  // unique in the process

    // The backend's upload (an SDL texture); released by the deleter with the texture.
    std::shared_ptr<void> backendHandle;

private:
    std::string name_;
    std::shared_ptr<const Image> image_;
    int width_;
    int height_;
    std::uint64_t id_;
};

using TexturePtr = std::shared_ptr<Texture>;

// Decodes a PNG held in memory into a texture called `name` (the path or pack key it came
// from). Null on failure, with decodePng's reason in *error and its bounds on the size;
// callers add where the bytes came from to the reason.
TexturePtr textureFromPng(std::string name, std::span<const std::uint8_t> bytes,
                          std::string* error = nullptr);
// The same texture's name and size with no pixels, for runs that draw nothing (the
// simulator): the header is read, the picture is not decoded.
TexturePtr sizedTextureFromPng(std::string name, std::span<const std::uint8_t> bytes,
                               std::string* error = nullptr);

}  // namespace engine
