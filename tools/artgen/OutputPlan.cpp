/*
 * Turns one manifest entry into the list of files it produces, each tagged with an output root, a
 * relative path and a language. The entry's kind picks the folder layout, while its packaged flag
 * and pack name decide which of the two roots receive a copy, so one entry may yield files in
 * both, in one or in none. Each path is tested before it joins the list, and a bad one raises an
 * ArtError carrying the entry's source position.
 */
#include "OutputPlan.h"

namespace artgen {

std::string OutputPlan::languageFolder(const std::string& lang) {
    return lang == "default" ? "iPhone.lproj" : "iPhone_" + lang + ".lproj";
}

bool OutputPlan::isSafePath(const std::string& path) {
    // Lengths are counted in bytes, and a path of exactly 1000 still passes.
    if (path.empty() || path.size() > 1000 || path.front() == '/') return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // An empty part means a doubled or trailing slash: "a//b" and "a/" both fail here, as does
        // "a/../b".
        if (part.empty() || part == "." || part == "..") return false;
        for (unsigned char c : part)
            if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

std::vector<OutputFile> OutputPlan::of(const Entry& e) {
    // Returns its argument unchanged, so a test can be wrapped around a path right where it is
    // built.
    auto check = [&](const std::string& p) {
        if (!isSafePath(p))
            throw ArtError(e.node->where, "'" + p + "' is not a safe relative path");
        return p;
    };
    // For names that must stay a single component; folders and exact paths go straight to check,
    // which allows '/'.
    auto leaf = [&](const std::string& name) {
        if (name.find('/') != std::string::npos)
            throw ArtError(e.node->where, "a name may not hold '/': " + name);
        return check(name);
    };
    std::vector<OutputFile> out;
    switch (e.kind) {
        case EntryKind::Image: {
            const std::string file = leaf(e.name) + (e.retina ? "@2x" : "") + ".png";
            if (e.packaged) {
                if (!e.path.empty()) {
                    out.push_back({OutputRoot::Resources, check(e.path), "default"});
                } else {
                    std::vector<std::string> langs{"default"};
                    langs.insert(langs.end(), e.languages.begin(), e.languages.end());
                    for (const auto& l : langs) {
                        const std::string dir =
                            e.folder.empty() ? "images/" : "images/" + check(e.folder) + "/";
                        out.push_back({OutputRoot::Resources,
                                       check(dir + languageFolder(l) + "/" + file), l});
                    }
                }
            }
            // The pack copy is a single file whose @2x suffix does not depend on the retina flag.
            if (!e.pack.empty())
                out.push_back({OutputRoot::Packs,
                               check(leaf(e.pack) + "/images/" + leaf(e.name) + "@2x.png"),
                               "default"});
            break;
        }
        case EntryKind::Atlas:
            // The description and its texture share a stem and differ only in extension.
            for (const char* ext : {".json", ".png"}) {
                if (e.packaged)
                    out.push_back(
                        {OutputRoot::Resources, check("Atlas/0_0/" + leaf(e.name) + ext), ""});
                if (!e.pack.empty())
                    out.push_back({OutputRoot::Packs,
                                   check(leaf(e.pack) + "/atlases/" + leaf(e.name) + ext), ""});
            }
            break;
        case EntryKind::Template:
            if (e.packaged)
                out.push_back(
                    {OutputRoot::Resources, check("Prefeb/" + leaf(e.name) + ".json"), ""});
            if (!e.pack.empty())
                out.push_back({OutputRoot::Packs,
                               check(leaf(e.pack) + "/templates/" + leaf(e.name) + ".json"), ""});
            break;
        case EntryKind::Clip:
            if (e.packaged)
                out.push_back({OutputRoot::Resources,
                               check("ScpriteAniClips/" + leaf(e.name) + ".json"), ""});
            if (!e.pack.empty())
                out.push_back({OutputRoot::Packs,
                               check(leaf(e.pack) + "/clips/" + leaf(e.name) + ".json"), ""});
            break;
        case EntryKind::Json:
            // The name is itself a resource path, so it may hold '/' and skips the leaf test.
            out.push_back({OutputRoot::Resources, check(e.name), ""});
            break;
    }
    return out;
}

}  // namespace artgen
