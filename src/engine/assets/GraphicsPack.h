#pragma once
// A graphics pack: a zip (read with libzip) of images, atlases, animation clips and object
// templates, with an index that names each asset. The layout, written by PackWriter:
//
//   index.json   {"format":"dalbrix-pack","formatVersion":1,"pack":"basicmap",
//                 "assets":[{"name":"menu_btn_1@2x","type":"texture","data":"t/0.png"},
//                           {"name":"Char_classic1_Atlas","type":"atlas",
//                            "data":"a/0.json","texture":"a/0.png"},
//                           {"name":"walk","type":"clip","data":"c/0.json"},
//                           {"name":"imgRoad","type":"template","data":"p/0.json"}]}
//   t/0.png ...  the data the index points at
//
// A texture is a PNG; an atlas is a PNG and its element table (JSON); a clip and a template
// are JSON. The pack keeps the raw bytes and hands the JSON to the sprite kit, which reads
// its schema; textures are decoded on first use and kept until releaseUnused().
//
// Packs come from outside (a download), so opening one is defensive: the file, the
// number of entries, each entry and their sum are bounded, the sizes the central directory
// declares being added up before anything is inflated; every entry is read in full and
// checked against its zip CRC; the index must be well-formed, every asset must have a
// known type and its data must be present and of that kind (a PNG signature, a JSON text).
// Anything else refuses the whole pack with a reason. Names inside a pack are only keys:
// nothing in it ever becomes a file path, and a pack holds no code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Texture.h"

namespace engine {

enum class PackAssetType { Texture, Atlas, Clip, Template };
inline constexpr std::size_t kPackAssetTypeCount = 4;

const char* packAssetTypeName(PackAssetType type);  // "texture", "atlas", "clip", "template"
std::optional<PackAssetType> packAssetTypeFromName(std::string_view name);

struct PackLimits {
    std::size_t maxPackBytes = 64u << 20;   // the pack file
    std::size_t maxEntries = 20000;         // zip entries
    std::size_t maxEntryBytes = 32u << 20;  // one entry, uncompressed
    std::size_t maxTotalBytes = 64u << 20;  // every entry declared, uncompressed
    std::size_t maxIndexBytes = 4u << 20;   // index.json
    std::size_t maxNameLength = 256;        // an asset name, in bytes
};

class GraphicsPack {
public:
    static constexpr const char* kIndexEntry = "index.json";
    static constexpr const char* kFormat = "dalbrix-pack";
    static constexpr int kFormatVersion = 1;
    static constexpr std::size_t kMaxPackNameLength = 64;

    // Opens a pack held in memory; null with the reason in error when it is refused.
    static std::shared_ptr<GraphicsPack> open(std::span<const std::uint8_t> bytes,
                                              std::string* error = nullptr,
                                              const PackLimits& limits = {});
    // Reads a pack file (at most limits.maxPackBytes) and opens it.
    static std::shared_ptr<GraphicsPack> openFile(const std::filesystem::path& file,
                                                  std::string* error = nullptr,
                                                  const PackLimits& limits = {});
    // A pack name as packs, URLs and the cache use it: 1 to 64 of A-Z a-z 0-9 _ -.
    static bool isValidPackName(std::string_view name);
    // An asset name: 1 to maxNameLength bytes, no control characters.
    static bool isValidAssetName(std::string_view name,
                                 std::size_t maxLength = PackLimits{}.maxNameLength);

    const std::string& name() const { return name_; }  // as the index gives it

    bool has(std::string_view asset, PackAssetType type) const;
    std::vector<std::string> names(PackAssetType type) const;  // sorted bytewise
    std::size_t assetCount() const;

    // A texture asset ("menu_btn_1@2x"), or null when the pack has none of that name or its
    // image does not decode (logged once). The same pointer until releaseUnused drops it.
    TexturePtr texture(std::string_view asset);
    // The image of an atlas asset, likewise.
    TexturePtr atlasTexture(std::string_view asset);
    // The raw bytes of an asset: the PNG of a texture, the element table of an atlas, the
    // JSON of a clip or template. Empty when missing.
    std::span<const std::uint8_t> data(std::string_view asset, PackAssetType type) const;
    std::string_view text(std::string_view asset, PackAssetType type) const;  // data() as text

    // Forgets decoded textures that nothing outside the pack holds; returns how many.
    std::size_t releaseUnused();

private:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
    struct Asset {
        Bytes data;   // PNG, or JSON for atlas/clip/template
        Bytes image;  // an atlas's PNG
        TexturePtr texture;
        bool failed = false;  // did not decode; logged once
    };
    GraphicsPack() = default;
    const Asset* find(std::string_view asset, PackAssetType type) const;
    // The decoded image of a texture or atlas asset, decoding it on first use.
    TexturePtr decoded(std::string_view asset, PackAssetType type);

    std::string name_;
    std::array<std::map<std::string, Asset, std::less<>>, kPackAssetTypeCount> assets_;
};

using PackPtr = std::shared_ptr<GraphicsPack>;

}  // namespace engine
