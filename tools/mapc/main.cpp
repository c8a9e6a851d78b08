// mapc: compiles, checks and draws board maps (docs/maps.md).
//
//   mapc --compile SOURCE.map OUT [--text DIR] [--werror]
//   mapc --check MAP... [--text DIR] [--werror]
//   mapc --render MAP OUT.png [--text DIR]
//
// MAP is a source (*.map) or a compiled map file. --text names the folder laid out like the
// resource folder "text/", whose price and land-name tables of the map give the land count
// its numbers must match. --werror refuses a map with warnings too. Exit status 0 on
// success, 1 when a map is refused, 2 on a usage error.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "MapRender.h"
#include "MapTables.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "game/map/MapCodes.h"
#include "game/map/MapFile.h"
#include "game/map/MapSource.h"
#include "game/map/MapValidator.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxInput = 1u << 22;  // largest map or source read

int usage() {
    std::cerr << "usage: mapc --compile SOURCE.map OUT [--text DIR] [--werror]\n"
                 "       mapc --check MAP... [--text DIR] [--werror]\n"
                 "       mapc --render MAP OUT.png [--text DIR]\n";
    return 2;
}

std::optional<std::string> readFile(const fs::path& p, std::string& error) {
    std::string text;
    std::string why;
    if (!engine::readFileBounded(p, kMaxInput, text, why)) {
        error = p.string() + ": " + why;
        return std::nullopt;
    }
    return text;
}

struct Loaded {
    game::MapFile map;
    int level = -1;        // known for sources
    std::string textWord;  // known for sources
};

std::optional<Loaded> load(const fs::path& path) {
    std::string error;
    const auto bytes = readFile(path, error);
    if (!bytes) {
        std::cerr << error << "\n";
        return std::nullopt;
    }
    Loaded out;
    if (path.extension() == ".map") {
        std::vector<std::string> errors;
        auto src = game::MapSource::parse(*bytes, path.string(), &errors);
        for (const auto& e : errors) std::cerr << e << "\n";
        if (!src) return std::nullopt;
        out.map = src->map();
        out.level = src->level();
        out.textWord = src->textWord();
        return out;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    auto map = game::MapFile::parse({data, bytes->size()}, &error);
    if (!map) {
        std::cerr << path.string() << ": " << error << "\n";
        return std::nullopt;
    }
    out.map = std::move(*map);
    return out;
}

// Validates one map; prints its issues and answers whether it is accepted.
bool check(const fs::path& path, const Loaded& m, const std::optional<fs::path>& textDir,
           bool werror, std::vector<game::MapIssue>* issuesOut = nullptr) {
    game::MapRules rules;
    bool ok = true;
    if (textDir && !m.textWord.empty()) {
        const auto tables = mapc::readMapTables(*textDir, m.textWord);
        for (const auto& n : tables.notes) std::cerr << path.string() << ": note: " << n << "\n";
        for (const auto& e : tables.errors) {
            std::cerr << path.string() << ": error: " << e << "\n";
            ok = false;
        }
        rules.expectedLands = tables.lands;
    }
    const auto issues = game::MapValidator::validate(m.map, rules);
    for (const auto& i : issues) {
        std::cerr << path.string() << ": " << (i.error ? "error" : "warning") << " [" << i.rule
                  << "]: " << i.message << "\n";
        if (i.error || werror) ok = false;
    }
    if (issuesOut) *issuesOut = issues;
    return ok;
}

bool writeAtomically(const fs::path& out, const std::vector<std::uint8_t>& bytes,
                     std::string& error) {
    return engine::writeFileAtomically(out, bytes, error, {.makeFolders = true, .durable = false});
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string mode;
    std::vector<fs::path> files;
    std::optional<fs::path> textDir;
    bool werror = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--compile" || a == "--check" || a == "--render") {
            if (!mode.empty()) return usage();
            mode = a;
        } else if (a == "--text") {
            if (++i == args.size()) return usage();
            textDir = args[i];
        } else if (a == "--werror") {
            werror = true;
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else {
            files.emplace_back(a);
        }
    }

    if (mode == "--compile") {
        if (files.size() != 2 || files[0].extension() != ".map") return usage();
        const auto m = load(files[0]);
        if (!m) return 1;
        // The level decides the file the game loads; the output must be that file.
        const std::string want(game::kMapFileWords[static_cast<std::size_t>(m->level)]);
        if (files[1].filename() != want) {
            std::cerr << files[0].string() << ": error: level " << m->level << " compiles to "
                      << want << ", not " << files[1].filename().string() << "\n";
            return 1;
        }
        if (!check(files[0], *m, textDir, werror)) return 1;
        std::string error;
        if (!writeAtomically(files[1], m->map.bytes(), error)) {
            std::cerr << files[1].string() << ": error: " << error << "\n";
            return 1;
        }
        return 0;
    }
    if (mode == "--check") {
        if (files.empty()) return usage();
        bool ok = true;
        for (const auto& f : files) {
            const auto m = load(f);
            ok = m && check(f, *m, textDir, werror) && ok;
        }
        return ok ? 0 : 1;
    }
    if (mode == "--render") {
        if (files.size() != 2) return usage();
        const auto m = load(files[0]);
        if (!m) return 1;
        std::vector<game::MapIssue> issues;
        check(files[0], *m, textDir, false, &issues);
        std::string title = files[0].filename().string();
        if (m->level >= 0)
            title += "   level " + std::to_string(m->level) + " (" + m->textWord + ")";
        std::string error;
        if (!mapc::renderMap(m->map, title, issues, files[1], error)) {
            std::cerr << error << "\n";
            return 1;
        }
        return 0;
    }
    return usage();
}
