#pragma once
// What every window program shares below the game: the window itself (not paced, no vsync,
// so a run of game time takes no wall time), where its screenshots go and what is checked of
// a saved one: how many distinct colours (the top 20 bits of each pixel) a grid of samples
// sees, so that a blank or one-colour shot fails.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backend/sdl/SdlBackend.h"
#include "engine/assets/Texture.h"

namespace windowtest {

// A window over `rt`; ok() is false (with error()) when there is no display.
inline std::unique_ptr<backend::SdlBackend> openWindow(engine::Runtime& rt) {
    backend::SdlOptions opt;
    opt.paced = false;
    opt.vsync = false;
    return std::make_unique<backend::SdlBackend>(rt, opt);
}

// The folder DALBRIX_SCREENSHOT_DIR names (kept for a person to review), else `fallback`;
// made when missing.
inline std::filesystem::path shotDir(const std::filesystem::path& fallback) {
    const char* keep = std::getenv("DALBRIX_SCREENSHOT_DIR");
    const std::filesystem::path dir = keep != nullptr ? std::filesystem::path(keep) : fallback;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// A saved screenshot, decoded; nothing when the file is not a readable PNG.
inline std::optional<engine::Image> readShot(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return engine::decodePng(bytes);
}

// Every `step` pixels across and down; 0 when the file is not a readable PNG.
inline std::size_t coloursIn(const std::filesystem::path& file, int step = 8) {
    const auto img = readShot(file);
    if (!img) return 0;
    std::set<std::uint32_t> seen;
    for (int y = 0; y < img->height; y += step)
        for (int x = 0; x < img->width; x += step) seen.insert(img->pixel(x, y) >> 12);
    return seen.size();
}

// shoot(name) saves the window as <dir>/<prefix><name>.png and checks that it shows more
// than `minColours` colours on a grid of `step` pixels.
class Shots {
public:
    Shots(backend::SdlBackend& window, std::string prefix, const std::filesystem::path& fallback,
          std::size_t minColours = 40, int step = 8)
        : window_(window),
          prefix_(std::move(prefix)),
          dir_(shotDir(fallback)),
          minColours_(minColours),
          step_(step) {}

    void operator()(const std::string& name) const {
        const auto file = dir_ / (prefix_ + name + ".png");
        ASSERT_TRUE(window_.screenshot(file)) << window_.error();
        EXPECT_GT(coloursIn(file, step_), minColours_) << file;
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    backend::SdlBackend& window_;
    std::string prefix_;
    std::filesystem::path dir_;
    std::size_t minColours_;
    int step_;
};

}  // namespace windowtest
