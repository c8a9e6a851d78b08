#pragma once
// A size of two floats.

namespace game {

class CGSize {
public:
    float width = 0;
    float height = 0;

    constexpr CGSize() = default;
    constexpr CGSize(float w, float h) : width(w), height(h) {}

    static bool CGSizeEqualToSize(const CGSize& a, const CGSize& b) {
        return a.width == b.width && a.height == b.height;
    }
};

}  // namespace game
