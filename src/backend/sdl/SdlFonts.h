#pragma once
// The window's font: Noto Sans CJK (Latin, Traditional and Simplified Chinese, Japanese)
// found through fontconfig and opened with SDL_ttf at each size asked for. It also
// measures text for the GUI's layout, so layout and drawing use the same metrics.

#include <map>
#include <string>
#include <unordered_map>

#include "engine/gui/FontProvider.h"

typedef struct _TTF_Font TTF_Font;

namespace backend {

class SdlFonts final : public engine::FontProvider {
public:
    SdlFonts();
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    bool ok() const { return !path_.empty(); }  // a font file was found and opens
    const std::string& path() const { return path_; }
    TTF_Font* font(int pixelSize);  // cached per size; null when none

    float advance(std::string_view utf8, int size) const override;
    float lineHeight(int size) const override;

private:
    std::string path_;
    int faceIndex_ = 0;
    mutable std::map<int, TTF_Font*> fonts_;
    // Widths measured, by text + "\x1f" + size: layout measures the same runs every frame and
    // shaping them again is the costliest part of a GUI pass. Emptied when it reaches its bound.
    static constexpr std::size_t kAdvanceCacheEntries = 8192;
    mutable std::unordered_map<std::string, float> advances_;
    mutable std::string advanceKey_;  // the key being looked up, its buffer reused
    TTF_Font* open(int pixelSize) const;
};

// The file of the first installed font matching a fontconfig pattern, or "" (for tests).
std::string findFontFile(const std::string& pattern, int* faceIndex = nullptr);

}  // namespace backend
