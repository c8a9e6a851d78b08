#pragma once
// The bank's number pad, shared by the loan dialog and the stock trade dialog: key frames by
// key number (0 to 9, then "C" and "MAX") in the 960 x 640 design space, and each key's face.

#include <array>
#include <string>

#include "game/shell/ViewGeometry.h"

namespace game::atmpad {

inline constexpr int kKeyClear = 10;  // "C"
inline constexpr int kKeyMax = 11;    // "MAX"

inline constexpr float kKeyW = 126;
inline constexpr float kKeyH = 88;

inline const std::array<Rect, 12> kFrames = {{
    {622, 486, kKeyW, kKeyH},  // 0
    {486, 380, kKeyW, kKeyH},  // 1
    {622, 380, kKeyW, kKeyH},  // 2
    {758, 380, kKeyW, kKeyH},  // 3
    {486, 274, kKeyW, kKeyH},  // 4
    {622, 274, kKeyW, kKeyH},  // 5
    {758, 274, kKeyW, kKeyH},  // 6
    {486, 168, kKeyW, kKeyH},  // 7
    {622, 168, kKeyW, kKeyH},  // 8
    {758, 168, kKeyW, kKeyH},  // 9
    {486, 486, kKeyW, kKeyH},  // 10 "C"
    {758, 486, kKeyW, kKeyH},  // 11 "MAX"
}};

inline std::string keyText(int k) {
    return k == kKeyClear ? "C" : k == kKeyMax ? "MAX" : std::to_string(k);
}

// "MAX" is set smaller to fit its key.
inline float keyTextSize(int k) {
    return k == kKeyMax ? 50.f : 60.f;
}

}  // namespace game::atmpad
