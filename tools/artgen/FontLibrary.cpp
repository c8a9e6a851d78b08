/*
 * Turns a family, weight and language into a Cairo font face by asking fontconfig for the nearest
 * match. Both public lookups go through one cache guarded by a mutex, so a request is matched once
 * and later answered from the map. The library owns the faces; callers borrow the pointers and
 * must not destroy them.
 */
#include "FontLibrary.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <stdexcept>

namespace artgen {

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, f] : faces_) cairo_font_face_destroy(f.face);
}

namespace {

// "sans" or an empty family with "jp" gives "Noto Sans CJK JP"; any other family name is returned
// unchanged, whatever the language.
std::string familyFor(const std::string& family, const std::string& lang) {
    // Regional forms of the CJK fonts: Traditional Chinese is the game's master language.
    std::string region = "TC";
    if (lang == "jp") region = "JP";
    if (lang == "cn") region = "SC";
    if (family == "sans" || family.empty()) return "Noto Sans CJK " + region;
    if (family == "serif") return "Noto Serif CJK " + region;
    return family;
}

// An unknown weight name is not an error: it falls through to regular.
int fcWeight(const std::string& weight) {
    if (weight == "bold") return FC_WEIGHT_BOLD;
    if (weight == "black" || weight == "heavy") return FC_WEIGHT_BLACK;
    if (weight == "medium") return FC_WEIGHT_MEDIUM;
    if (weight == "light") return FC_WEIGHT_LIGHT;
    return FC_WEIGHT_REGULAR;
}

}  // namespace

const FontLibrary::Found& FontLibrary::find(const std::string& family, const std::string& weight,
                                            const std::string& lang) {
    const std::string key = family + "|" + weight + "|" + lang;
    // The lock covers the matching too, so two threads asking for the same new font cannot both
    // build it.
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;

    FcPattern* pattern = FcPatternCreate();
    const std::string fam = familyFor(family, lang);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, fcWeight(weight));
    // Both substitutions must run before the match: fontconfig expects a pattern completed by its
    // configuration and defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) throw std::runtime_error("fontconfig finds no font for " + fam);

    Found f;
    // This string belongs to the match pattern, so it is copied before the pattern is destroyed.
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
        f.file = reinterpret_cast<const char*>(file);
    // Cairo keeps its own reference to the pattern.
    f.face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    if (cairo_font_face_status(f.face) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cairo cannot use the font " + f.file);
    // References into a std::map survive later insertions and nothing is erased, so the result
    // stays valid after the lock is released.
    return faces_.emplace(key, f).first->second;
}

cairo_font_face_t* FontLibrary::face(const std::string& family, const std::string& weight,
                                     const std::string& lang) {
    return find(family, weight, lang).face;
}

std::string FontLibrary::fileFor(const std::string& family, const std::string& weight,
                                 const std::string& lang) {
    return find(family, weight, lang).file;
}

}  // namespace artgen
