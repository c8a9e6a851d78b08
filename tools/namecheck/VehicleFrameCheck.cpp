/*
 * Gathers character atlases from the packaged folders and the packs, then tests each group for the
 * frames every character needs. The constructor does all the reading and groups the tables into
 * one Source per folder or pack, putting read failures aside as messages. check() then starts from
 * those messages and runs checkSource() on each group, so it touches no files and can be called
 * again with the same result. Groups are judged separately: a character found in one pack does not
 * make up for its absence from another.
 */
#include "VehicleFrameCheck.h"

#include <algorithm>
#include <system_error>

#include "engine/assets/GraphicsPack.h"
#include "engine/assets/ResourceTree.h"
#include "game/data/Constants.h"

namespace namecheck {

namespace {

// A folder that cannot be opened gives an empty list with the reason in `ec`, and an entry whose
// kind cannot be read is left out. Sorting fixes the order of the later messages, since directory
// order is unspecified.
std::vector<std::filesystem::path> sortedEntries(const std::filesystem::path& dir, bool folders,
                                                 std::error_code& ec) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::error_code kindEc;
        if (folders ? entry.is_directory(kindEc) : entry.is_regular_file(kindEc))
            out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

VehicleFrameCheck::VehicleFrameCheck(const std::filesystem::path& resources,
                                     const std::filesystem::path& packsDir) {
    // The packaged folders "Atlas/0_0<word>/" and "Atlas/" itself, as the game looks them up.
    const engine::ResourceTree tree(resources);
    std::error_code ec;
    std::vector<std::string> folders;
    for (const auto& dir : sortedEntries(resources / "Atlas", true, ec)) {
        const std::string leaf = dir.filename().string();
        // rfind with position 0 can only match at the start, so this is a prefix test.
        if (leaf.rfind("0_0", 0) == 0) folders.push_back("Atlas/" + leaf + "/");
    }
    folders.emplace_back("Atlas/");
    for (const std::string& folder : folders) {
        Source source{"packaged " + folder, {}};
        std::error_code listEc;
        for (const auto& file : sortedEntries(resources / folder, false, listEc)) {
            const std::string stem = file.stem().string();
            if (file.extension() != ".json" || !isCharacterAtlas(stem)) continue;
            std::string why;
            if (auto table = engine::Atlas::load(tree, folder + stem, false, &why))
                source.atlases.push_back(std::move(table));
            else
                readProblems_.push_back("atlas table " + folder + stem + " is bad: " + why);
        }
        // A group without character atlases is dropped here; kept, it would make checkSource()
        // report every character as absent from it.
        if (!source.atlases.empty()) sources_.push_back(std::move(source));
    }
    if (packsDir.empty()) return;
    std::error_code packEc;
    const auto files = sortedEntries(packsDir, false, packEc);
    // Unlike the listings of the packaged folders above, a packs folder that was asked for but
    // cannot be listed is a problem of its own.
    if (packEc) {
        readProblems_.push_back("packs folder " + packsDir.string() + ": " + packEc.message());
        return;
    }
    for (const auto& file : files) {
        if (file.extension() != ".pack") continue;
        std::string why;
        const auto pack = engine::GraphicsPack::openFile(file, &why);
        if (!pack) {
            // The file name stands in the message because a pack that did not open has no name to
            // ask for.
            readProblems_.push_back("pack " + file.filename().string() + " does not open: " + why);
            continue;
        }
        Source source{"pack " + pack->name(), {}};
        for (const std::string& name : pack->names(engine::PackAssetType::Atlas)) {
            if (!isCharacterAtlas(name)) continue;
            if (auto table =
                    engine::Atlas::parse(pack->text(name, engine::PackAssetType::Atlas), &why))
                source.atlases.push_back(std::move(table));
            else
                readProblems_.push_back("atlas " + name + " of pack " + pack->name() + ": " + why);
        }
        if (!source.atlases.empty()) sources_.push_back(std::move(source));
    }
}

// Ids count from 0 and names from 1, padded to two digits: id 8 gives "player09_" and id 9 gives
// "player10_".
std::string VehicleFrameCheck::prefix(int id) {
    const int n = id + 1;
    return "player" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "_";
}

const std::vector<std::string>& VehicleFrameCheck::plainFrames() {
    static const std::vector<std::string> frames{"dicemoto_a_1@2x", "dicemoto_b_1@2x"};
    return frames;
}

// These come on top of plainFrames(), so a character with its own vehicle needs fourteen frames in
// all. Frame 1 of each dicemoto pair is in the plain list and frame 2 is here.
const std::vector<std::string>& VehicleFrameCheck::specialFrames() {
    static const std::vector<std::string> frames{
        "car_02a_1@2x",    "car_02a_2@2x",    "car_02d_1@2x",    "car_02d_2@2x",
        "moto_02a_1@2x",   "moto_02a_2@2x",   "moto_02d_1@2x",   "moto_02d_2@2x",
        "moto_still_a@2x", "moto_still_d@2x", "dicemoto_a_2@2x", "dicemoto_b_2@2x"};
    return frames;
}

// The list is searched for the zero-based id, not for the number used in prefix().
bool VehicleFrameCheck::ownsVehicle(int id) {
    const auto& list = game::Constants::_CHARVEHICLE_FOR_TOKEN_SALE_;
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool VehicleFrameCheck::isCharacterAtlas(std::string_view name) {
    constexpr std::string_view head = "Char_", tail = "_Atlas";
    // The strict size test demands at least one character between head and tail. It also keeps out
    // "Char_Atlas", where both would match by sharing the same underscore.
    return name.size() > head.size() + tail.size() && name.substr(0, head.size()) == head &&
           name.substr(name.size() - tail.size()) == tail;
}

std::size_t VehicleFrameCheck::atlasCount() const {
    std::size_t n = 0;
    for (const Source& s : sources_) n += s.atlases.size();
    return n;
}

void VehicleFrameCheck::checkSource(const Source& source, std::vector<std::string>& problems) {
    for (int id = 0; id < game::Constants::_MAX_CHAR_; ++id) {
        const std::string pre = prefix(id);
        bool present = false;
        for (const auto& atlas : source.atlases) {
            // This frame marks the character as belonging to the atlas. Without it the atlas owes
            // the character nothing; with it, all needed frames must be in this same atlas, even
            // if another one holds them.
            if (!atlas->contains(pre + "still_a@2x")) continue;
            present = true;
            std::string missing;
            // Both calls add to the same `missing` text, so one atlas gives at most one line per
            // character, with the frames separated by commas.
            const auto need = [&](const std::vector<std::string>& frames) {
                for (const std::string& f : frames)
                    if (!atlas->contains(pre + f)) missing += (missing.empty() ? "" : ", ") + f;
            };
            need(plainFrames());
            if (ownsVehicle(id)) need(specialFrames());
            if (!missing.empty())
                problems.push_back(source.where + " " + atlas->name() + ": " + pre + " lacks " +
                                   missing);
        }
        if (!present)
            problems.push_back(source.where + ": " + pre + " is in none of its " +
                               std::to_string(source.atlases.size()) + " character atlases");
    }
}

std::vector<std::string> VehicleFrameCheck::check() const {
    std::vector<std::string> problems = readProblems_;
    // Without this line, a tree with no character atlases would pass, as the loop below would have
    // nothing to test.
    if (sources_.empty()) problems.emplace_back("no character atlas (Char_<set>_Atlas) was found");
    for (const Source& s : sources_) checkSource(s, problems);
    return problems;
}

}  // namespace namecheck
