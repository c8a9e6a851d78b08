#pragma once
// Writes a graphics pack in the layout GraphicsPack reads (see there). The output is
// reproducible: the same assets added in the same order give the same bytes, and so the
// same CRC-32 (fixed entry times, PNGs stored, JSON deflated), so a pack's tag changes
// only when its content does. Used by tools/packtool and by tests.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/GraphicsPack.h"

namespace engine {

class PackWriter {
public:
    explicit PackWriter(std::string packName);

    // Each add is refused (false, see error()) for a bad name, a repeated name of the same
    // type, or data not of the asset's kind (a PNG signature, a JSON text).
    bool addTexture(const std::string& name, std::vector<std::uint8_t> png);
    bool addAtlas(const std::string& name, std::vector<std::uint8_t> png, std::string elementsJson);
    bool addClip(const std::string& name, std::string json);
    bool addTemplate(const std::string& name, std::string json);

    std::size_t assetCount() const { return assets_.size(); }
    const std::string& error() const { return error_; }  // why the last refusal

    // The pack file; nothing when the pack name is invalid or the zip cannot be made.
    std::optional<std::vector<std::uint8_t>> build(std::string* error = nullptr) const;

private:
    struct Asset {
        std::string name;
        PackAssetType type;
        std::vector<std::uint8_t> data;
        std::vector<std::uint8_t> image;  // atlases
    };
    bool add(Asset a);

    std::string pack_;
    std::vector<Asset> assets_;
    std::string error_;
};

}  // namespace engine
