/*
 * Checks that each given resource name can be found in the opened packs or the resource tree, and
 * compares the misses with a list of pending names. The constructor opens the packs; loadPending
 * or parsePending fills the list and has to run before check for its entries to count. check asks
 * found about each name, and found picks the search by kind. Folder listings and atlas tables are
 * cached on first use, and faults met on the way collect in openProblems_, which check puts at the
 * head of its report.
 */
#include "NameCheck.h"

#include <algorithm>
#include <sstream>
#include <system_error>

#include "engine/core/FileRead.h"
#include "engine/core/TextUtil.h"

namespace namecheck {

namespace {

// Returns a string of its own, so a temporary such as a substr result can be passed in.
std::string trim(const std::string& s) {
    return std::string(engine::trimBlanks(s));
}

// Compares with the words of resourceKindName, the same ones describe prints, so a list entry is
// spelled as the report shows it. The match is exact, and *kind is left alone when there is none.
bool kindFromName(const std::string& word, game::ResourceKind* kind) {
    using game::ResourceKind;
    for (const ResourceKind k : {ResourceKind::Image, ResourceKind::Atlas, ResourceKind::Template,
                                 ResourceKind::Clip, ResourceKind::Sound, ResourceKind::Music}) {
        if (word == game::resourceKindName(k)) {
            *kind = k;
            return true;
        }
    }
    return false;
}

// Gives "kind folder | name", or "kind name" when the folder is empty.
std::string describe(game::ResourceKind kind, const std::string& folder, const std::string& name) {
    std::string text = game::resourceKindName(kind);
    text += " ";
    if (!folder.empty()) text += folder + " | ";
    return text + name;
}

}  // namespace

NameCheck::NameCheck(const std::filesystem::path& resources, const std::filesystem::path& packsDir)
    : tree_(resources) {
    // An empty path means no packs: names are then looked up in the resource tree alone.
    if (packsDir.empty()) return;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(packsDir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".pack")
            files.push_back(entry.path());
    }
    if (ec) {
        openProblems_.push_back("packs folder " + packsDir.string() + ": " + ec.message());
        return;
    }
    // Directory order is unspecified; sorting keeps the search order of the packs and the problem
    // lines the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // A pack that does not open is recorded as a problem and the others are still used.
        std::string why;
        if (auto pack = engine::GraphicsPack::openFile(file, &why))
            packs_.push_back(std::move(pack));
        else
            openProblems_.push_back("pack " + file.filename().string() + " does not open: " + why);
    }
}

bool NameCheck::loadPending(const std::filesystem::path& file, std::string* error) {
    std::string text;
    std::string why;
    if (!engine::readFileBounded(file, kMaxPendingBytes, text, why)) {
        *error = file.string() + ": " + why;
        return false;
    }
    return parsePending(text, error);
}

// Replaces the earlier list. It stops at the first bad line, and the entries read before that line
// stay in pending_.
bool NameCheck::parsePending(const std::string& text, std::string* error) {
    pending_.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string where = "pending line " + std::to_string(number);
        // Measured before the comment is cut off, so a long comment counts too.
        if (line.size() > kMaxLineLength) {
            *error = where + " is longer than " + std::to_string(kMaxLineLength) + " bytes";
            return false;
        }
        // A '#' starts a comment wherever it stands, so a name on this list cannot contain one.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (trim(line).empty()) continue;
        std::vector<std::string> fields;
        // Splits at each bar and trims the parts. The text after the last bar is added after the
        // loop, so two bars give three fields, and an empty folder between them is kept as an
        // empty field.
        std::size_t start = 0;
        for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
            fields.push_back(trim(line.substr(start, bar - start)));
        fields.push_back(trim(line.substr(start)));
        Key key{};
        if (fields.size() != 3 || !kindFromName(fields[0], &key.kind) || fields[2].empty()) {
            *error = where + " is not \"kind | folder | name\" with a known kind";
            return false;
        }
        key.folder = fields[1];
        key.name = fields[2];
        // The line number is stored with the entry so that check can point to it.
        if (!pending_.emplace(key, number).second) {
            *error = where + " repeats an earlier entry";
            return false;
        }
    }
    return true;
}

bool NameCheck::packAsset(const std::string& name, engine::PackAssetType type) const {
    return std::any_of(packs_.begin(), packs_.end(),
                       [&](const auto& pack) { return pack->has(name, type); });
}

const std::vector<std::string>& NameCheck::languageFolders(const std::string& folder) {
    // The language folders the build staged there ("iPhone.lproj/", "iPhone_en.lproj/"...).
    // Listed once per folder: the tree does not change while the names are checked.
    const auto [it, fresh] = languageFolders_.try_emplace(folder);
    // Only a fresh entry is filled. A folder that cannot be listed leaves an empty list, which is
    // remembered as well.
    if (!fresh) return it->second;
    std::vector<std::string>& out = it->second;
    std::error_code ec;
    const auto dir = folder.empty() ? tree_.root() : tree_.root() / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string leaf = entry.path().filename().string();
        if (entry.is_directory(ec) && leaf.ends_with(".lproj")) out.push_back(leaf + "/");
    }
    std::sort(out.begin(), out.end());
    return out;
}

// "arrow" and "arrow@2x" are the same request: the suffix is stripped, then both forms are tried,
// "@2x" first. Each form is looked for in the packs, then in the language folders under the
// image's own folder and under "images/". An image lying directly in one of those two, outside a
// language folder, does not count as found.
bool NameCheck::imageFound(const std::string& folder, const std::string& name) {
    const std::string base = name.ends_with("@2x") ? name.substr(0, name.size() - 3) : name;
    for (const std::string& n : {base + "@2x", base}) {
        if (packAsset(n, engine::PackAssetType::Texture)) return true;
        for (const std::string& root : {"images/" + folder + "/", std::string("images/")}) {
            // With an empty folder the first root becomes "images//", which the second root
            // already covers.
            if (root == "images//") continue;
            for (const std::string& lang : languageFolders(root))
                if (tree_.exists(root + lang + n + ".png") || tree_.exists(root + lang + n))
                    return true;
        }
    }
    return false;
}

// Returns null when the table is missing or bad. The null is cached too, so a bad table is
// reported once, however many elements are asked of it. A missing one is no problem by itself,
// since atlasFound tries several folders.
const engine::Atlas* NameCheck::packagedAtlas(const std::string& path) {
    auto it = atlases_.find(path);
    if (it == atlases_.end()) {
        std::shared_ptr<engine::Atlas> table;
        if (tree_.exists(path + ".json")) {
            std::string why;
            auto loaded = engine::Atlas::load(tree_, path, false, &why);
            if (!loaded) openProblems_.push_back("atlas table " + path + " is bad: " + why);
            table = std::const_pointer_cast<engine::Atlas>(loaded);
        }
        it = atlases_.emplace(path, std::move(table)).first;
    }
    return it->second.get();
}

const std::vector<std::string>& NameCheck::atlasFolders() {
    // The packaged costume folders "Atlas/0_0<word>/", then "Atlas/" itself; listed once.
    if (atlasFolders_) return *atlasFolders_;
    std::vector<std::string> folders;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(tree_.root() / "Atlas", ec)) {
        const std::string leaf = entry.path().filename().string();
        if (entry.is_directory(ec) && leaf.starts_with("0_0")) folders.push_back(leaf + "/");
    }
    std::sort(folders.begin(), folders.end());
    // The empty string stands for "Atlas/" itself. It is added after the sort, which would
    // otherwise move it to the front.
    folders.emplace_back();
    return atlasFolders_.emplace(std::move(folders));
}

// The atlas may exist in several places, so a table without the element does not end the search:
// the remaining packs, then the packaged folders, are still tried.
bool NameCheck::atlasFound(const std::string& atlas, const std::string& element) {
    for (const auto& pack : packs_) {
        if (!pack->has(atlas, engine::PackAssetType::Atlas)) continue;
        // Pack tables share the cache with the packaged ones; the "pack:" prefix and the pack's
        // name keep atlases of the same name apart.
        const std::string key = "pack:" + pack->name() + "/" + atlas;
        auto it = atlases_.find(key);
        if (it == atlases_.end()) {
            std::string why;
            auto table =
                engine::Atlas::parse(pack->text(atlas, engine::PackAssetType::Atlas), &why);
            if (!table)
                openProblems_.push_back("atlas " + atlas + " of pack " + pack->name() + ": " + why);
            it = atlases_.emplace(key, std::move(table)).first;
        }
        if (it->second && it->second->contains(element)) return true;
    }
    for (const std::string& f : atlasFolders()) {
        const engine::Atlas* table = packagedAtlas("Atlas/" + f + atlas);
        if (table != nullptr && table->contains(element)) return true;
    }
    return false;
}

// The folder is joined without a separator, so a non-empty one has to end in "/", as "music/"
// does. For folder "music/" and name "a" it tries "Sound/music/a" with the three endings, then the
// same inside each language folder.
bool NameCheck::soundFound(const std::string& folder, const std::string& name) {
    // The clip cache tries the path as given, then with ".ogg", then with ".wav".
    const auto clip = [&](const std::string& path) {
        return tree_.exists(path) || tree_.exists(path + ".ogg") || tree_.exists(path + ".wav");
    };
    if (clip("Sound/" + folder + name)) return true;
    for (const std::string& lang : languageFolders("Sound/" + folder))
        if (clip("Sound/" + folder + lang + name)) return true;
    return false;
}

bool NameCheck::found(const game::ResourceName& n) {
    using game::ResourceKind;
    switch (n.kind) {
        case ResourceKind::Image:
            return imageFound(n.folder, n.name);
        case ResourceKind::Atlas:
            return atlasFound(n.folder, n.name);
        // "Prefeb/" here and "ScpriteAniClips/" below are literal paths and must match the
        // spelling in the tree. Templates, clips and music are looked up by name alone, without
        // n.folder.
        case ResourceKind::Template:
            return packAsset(n.name, engine::PackAssetType::Template) ||
                   tree_.exists("Prefeb/" + n.name + ".json");
        case ResourceKind::Clip:
            return packAsset(n.name, engine::PackAssetType::Clip) ||
                   tree_.exists("ScpriteAniClips/" + n.name + ".json");
        case ResourceKind::Sound:
            return soundFound(n.folder, n.name);
        case ResourceKind::Music:
            return soundFound("music/", n.name);
    }
    return false;
}

// A name given twice is counted twice and, if missing, reported for each source.
Report NameCheck::check(const std::vector<game::ResourceName>& names) {
    Report report;
    std::map<Key, bool> named;
    std::vector<std::string> lines;
    for (const game::ResourceName& n : names) {
        // The folder is part of the key even for kinds whose search ignores it, so a pending entry
        // has to give the same folder as the code does.
        const Key key{n.kind, n.folder, n.name};
        const bool present = found(n);
        ++report.checked;
        named.emplace(key, present);
        const bool isPending = pending_.count(key) != 0;
        if (!present && !isPending)
            lines.push_back("missing " + describe(n.kind, n.folder, n.name) + " (named in " +
                            n.source + ")");
        else if (!present)
            ++report.owed;
    }
    // The list is checked in the other direction too: an entry that no name uses, or whose
    // resource has been found, is reported so that the list does not go stale.
    for (const auto& [key, line] : pending_) {
        const auto it = named.find(key);
        const std::string entry = "pending line " + std::to_string(line) + ": " +
                                  describe(key.kind, key.folder, key.name);
        if (it == named.end())
            lines.push_back(entry + " is not named by the code; take it off the list");
        else if (it->second)
            lines.push_back(entry + " exists now; take it off the list");
    }
    // Problems met while opening packs and tables come first: they explain misses.
    report.problems = openProblems_;
    report.problems.insert(report.problems.end(), lines.begin(), lines.end());
    return report;
}

}  // namespace namecheck
