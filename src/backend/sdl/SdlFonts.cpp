/*
 * Finds a font file through fontconfig, opens it at the pixel sizes asked for, and measures text
 * with it. The constructor settles path_ and faceIndex_, and open() then loads a size on first use
 * and keeps it in fonts_ until the destructor. Without a font, widths come back as 0 and line
 * heights as an estimate, so layout still works.
 */
#include "backend/sdl/SdlFonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace backend {

// Fontconfig answers with the closest match, so a missing family usually gives another font, not
// an empty result. faceIndex is written only when a file was found.
std::string findFontFile(const std::string& pattern, int* faceIndex) {
    std::string result;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return result;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (pat != nullptr) {
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pat, &res);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                // The string belongs to the match, so it is copied before the match is destroyed.
                result = reinterpret_cast<const char*>(file);
                if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch &&
                    faceIndex != nullptr)
                    *faceIndex = index;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    FcConfigDestroy(config);
    return result;
}

SdlFonts::SdlFonts() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        engine::logError(std::string("SDL_ttf: ") + TTF_GetError());
        return;
    }
    // Traditional Chinese is the game's first language; the face covers the others too.
    for (const char* pattern :
         {"Noto Sans CJK TC:style=Regular", "Noto Sans CJK:style=Regular", "sans-serif"}) {
        int index = 0;
        std::string file = findFontFile(pattern, &index);
        if (file.empty()) continue;
        // Both must be set before the trial open(), which reads them. Clearing the path on failure
        // lets the test after the loop mean that no pattern worked.
        path_ = file;
        faceIndex_ = index;
        if (open(16) != nullptr) break;
        path_.clear();
    }
    if (path_.empty()) engine::logError("no font found through fontconfig: text will not be drawn");
}

SdlFonts::~SdlFonts() {
    // Fonts have to be closed before TTF_Quit().
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    if (TTF_WasInit() != 0) TTF_Quit();
}

TTF_Font* SdlFonts::open(int pixelSize) const {
    // Clamped before the lookup, so sizes 1000 and 400 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    if (path_.empty()) return nullptr;
    TTF_Font* f = TTF_OpenFontIndex(path_.c_str(), pixelSize, faceIndex_);
    if (f == nullptr) {
        engine::logError(std::string("cannot open font ") + path_ + ": " + TTF_GetError());
        return nullptr;
    }
    fonts_[pixelSize] = f;
    return f;
}

TTF_Font* SdlFonts::font(int pixelSize) {
    return open(pixelSize);
}

float SdlFonts::advance(std::string_view utf8, int size) const {
    if (utf8.empty()) return 0;
    char sizeText[16];
    const auto sizeEnd = std::to_chars(sizeText, sizeText + sizeof sizeText, size).ptr;
    // The separator keeps keys apart: without it, "A1" at size 6 and "A" at size 16 would both
    // read "A16".
    advanceKey_.assign(utf8).push_back('\x1f');
    advanceKey_.append(sizeText, sizeEnd);
    if (auto it = advances_.find(advanceKey_); it != advances_.end()) return it->second;
    TTF_Font* f = open(size);
    if (f == nullptr) return 0;
    int w = 0, h = 0;
    // SDL_ttf needs a terminated string, which a view does not promise.
    const std::string text(utf8);
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    // A full cache is emptied outright, before the new entry goes in.
    if (advances_.size() >= kAdvanceCacheEntries) advances_.clear();
    advances_.emplace(advanceKey_, static_cast<float>(w));
    return static_cast<float>(w);
}

float SdlFonts::lineHeight(int size) const {
    TTF_Font* f = open(size);
    // The estimate for size 16 is 20.
    if (f == nullptr) return std::round(static_cast<float>(size) * 1.25f);
    return static_cast<float>(TTF_FontLineSkip(f));
}

}  // namespace backend
