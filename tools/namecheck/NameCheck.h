#pragma once
// The name checker behind tools/namecheck: is every resource the code names found in the
// built tree by the game's lookup rules, and does the pending list still owe only what is
// really missing?
//
// Lookups, as the game makes them with packs loaded, widened to "any" where the game picks
// a pack or costume folder at run time (the checker cannot know which is loaded):
//   image     a texture asset of any pack (name + "@2x", then the name), else the packaged
//             images/<folder>/<any language folder>/<name>[@2x][.png] or images/<lang>/...
//   atlas     any pack's atlas of that name holding the element, else the packaged table
//             Atlas/0_0<word>/<atlas>.json (any word) or Atlas/<atlas>.json holding it
//   template  any pack's template, else Prefeb/<name>.json
//   clip      any pack's clip, else ScpriteAniClips/<name>.json
//   sound     Sound/<folder><name>[.ogg|.wav], else the same in Sound/<folder><language folder>/
//   music     Sound/music/<name>[.ogg|.wav]
//
// The pending list is a text file of names whose art is owed: one "kind | folder | name"
// a line, '#' starts a comment, blank lines are skipped.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/GraphicsPack.h"
#include "engine/assets/ResourceTree.h"
#include "engine/sprite/Atlas.h"
#include "game/data/ResourceNames.h"

namespace namecheck {

// What one run found.
struct Report {
    std::vector<std::string> problems;  // one line each; none means the check passed
    std::size_t checked = 0;            // names looked up
    std::size_t owed = 0;               // missing names the pending list excuses
};

class NameCheck {
public:
    static constexpr std::size_t kMaxPendingBytes = 1u << 20;  // the pending list file
    static constexpr std::size_t kMaxLineLength = 1024;        // one line of it

    // Reads the staged tree at `resources`; every "*.pack" directly in `packsDir` (when not
    // empty) is opened too. A pack that does not open is a problem, not a skip.
    NameCheck(const std::filesystem::path& resources, const std::filesystem::path& packsDir);

    // Reads the pending list; false with the reason in `error` on a bad or too large file.
    bool loadPending(const std::filesystem::path& file, std::string* error);
    // The same from text already read (tests).
    bool parsePending(const std::string& text, std::string* error);

    // True when the game's lookup would find the name.
    bool found(const game::ResourceName& name);

    // Checks every name: missing and not pending, pending but present, pending entries the
    // code does not name. Problems from opening the packs come first.
    Report check(const std::vector<game::ResourceName>& names);

private:
    struct Key {
        game::ResourceKind kind;
        std::string folder;
        std::string name;
        auto operator<=>(const Key&) const = default;
    };

    bool imageFound(const std::string& folder, const std::string& name);
    bool atlasFound(const std::string& atlas, const std::string& element);
    bool packAsset(const std::string& name, engine::PackAssetType type) const;
    bool soundFound(const std::string& folder, const std::string& name);
    const engine::Atlas* packagedAtlas(const std::string& path);
    const std::vector<std::string>& languageFolders(const std::string& folder);
    const std::vector<std::string>& atlasFolders();

    engine::ResourceTree tree_;
    std::vector<std::shared_ptr<engine::GraphicsPack>> packs_;
    std::vector<std::string> openProblems_;
    std::map<Key, int> pending_;                                     // the line it is on
    std::map<std::string, std::shared_ptr<engine::Atlas>> atlases_;  // path -> table, null if none
    std::map<std::string, std::vector<std::string>> languageFolders_;  // folder -> its listing
    std::optional<std::vector<std::string>> atlasFolders_;             // "0_0<word>/" ..., ""
};

}  // namespace namecheck
