#pragma once
// A sprite atlas: one texture and its named elements. Each element records where its
// trimmed pixels sit in the texture, the untrimmed size of the picture as it was drawn,
// and where the trimmed pixels sit inside that untrimmed picture. Element names are the
// picture names with their "@2x" suffix ("map_2@2x").
//
// The element table is JSON (written by the art generator), next to a PNG:
//
//   {"format": "dalbrix-atlas", "version": 1, "name": "map_road_Atlas",
//    "image": "map_road_Atlas.png", "width": 1024, "height": 512,
//    "elements": [
//      {"name": "map_2@2x", "x": 0, "y": 0, "w": 92, "h": 46},
//      {"name": "npc_801@2x", "x": 92, "y": 0, "w": 60, "h": 90,
//       "width": 80, "height": 100, "trimX": 10, "trimY": 6}]}
//
// x, y, w, h: the trimmed rectangle in the texture, pixels from its top-left corner;
// width, height: the untrimmed size (default w, h); trimX, trimY: the trimmed rectangle's
// offset from the untrimmed picture's top-left corner (default 0). "image" is relative to
// the table's folder (default: the table's name with ".png"). All numbers are integers.
//
// The metadata alone can be loaded (no texture): the game's rules ask atlases whether
// they hold a picture, and headless runs need no pixels for that.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Texture.h"

namespace engine {

class ResourceTree;

// One picture of an atlas.
struct AtlasElement {
    std::string name;  // with its "@2x" suffix
    int x = 0, y = 0;  // trimmed rect in the texture, from the top-left corner
    int w = 0, h = 0;
    int width = 0;  // untrimmed picture size
    int height = 0;
    int trimX = 0;  // trimmed rect's offset inside the untrimmed picture (from its top-left)
    int trimY = 0;
};

class Atlas {
public:
    static constexpr std::size_t kMaxElements = 65536;  // elements in one table
    static constexpr std::size_t kMaxNameLength = 256;  // bytes of one element name
    static constexpr int kMaxSide = kMaxImageSide;      // texture and picture side bound

    // An atlas from parts already checked by the caller (tests, generated atlases).
    Atlas(std::string name, int textureWidth, int textureHeight, std::vector<AtlasElement> elements,
          TexturePtr texture = nullptr);

    // The element table alone; null with the reason in `error` on a bad table.
    static std::shared_ptr<Atlas> parse(std::string_view json, std::string* error = nullptr);
    // The table and its PNG; the PNG's size must be the table's width and height.
    static std::shared_ptr<Atlas> load(std::string_view json, std::span<const std::uint8_t> png,
                                       std::string* error = nullptr);
    // From the resource tree: `path` names the table without extension ("Atlas/0_0/map_road_Atlas"
    // reads "Atlas/0_0/map_road_Atlas.json", else the exact path). With `withTexture` the
    // image is decoded too. Null when missing (error says so) or bad.
    static std::shared_ptr<Atlas> load(const ResourceTree& tree, std::string_view path,
                                       bool withTexture, std::string* error = nullptr);

    const std::string& name() const { return name_; }
    int textureWidth() const { return textureWidth_; }  // whole pixels, also without a texture
    int textureHeight() const { return textureHeight_; }
    const TexturePtr& texture() const { return texture_; }  // null when only the table was loaded
    const std::string& imagePath() const { return imagePath_; }  // "image" of the table, as written

    const AtlasElement* find(std::string_view element) const;  // null when it has none of that name
    bool contains(std::string_view element) const { return find(element) != nullptr; }
    int indexOf(std::string_view element) const;  // -1 when missing
    const std::vector<AtlasElement>& elements() const { return elements_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::string name_;
    int textureWidth_;
    int textureHeight_;
    std::vector<AtlasElement> elements_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
    TexturePtr texture_;
    std::string imagePath_;
};

using AtlasPtr = std::shared_ptr<const Atlas>;

}  // namespace engine
