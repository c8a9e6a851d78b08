#pragma once
// The GUI transform: a 2D affine map from GUI coordinates to device pixels (both y down).
//   x' = a * x + b * y + tx
//   y' = c * x + d * y + ty
// Products read right to left: (m * n).apply(p) == m.apply(n.apply(p)).

#include <optional>

#include "engine/gui/GuiTypes.h"

namespace engine {

class GuiMatrix {
public:
    constexpr GuiMatrix() = default;  // the identity
    constexpr GuiMatrix(float a, float b, float c, float d, float tx, float ty)
        : a_(a), b_(b), c_(c), d_(d), tx_(tx), ty_(ty) {}

    static constexpr GuiMatrix identity() { return {}; }
    static constexpr GuiMatrix translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr GuiMatrix scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // A turn by `degrees`; positive turns clockwise on a y-down screen.
    static GuiMatrix rotation(float degrees);
    // Scale s, then translate by (s * offx, s * offy): the point (u, v) lands at
    // (s * (u + offx), s * (v + offy)).
    static constexpr GuiMatrix scaleOffset(float s, float offx, float offy) {
        return {s, 0, 0, s, s * offx, s * offy};
    }

    GuiVec2 apply(GuiVec2 p) const {
        return {a_ * p.x + b_ * p.y + tx_, c_ * p.x + d_ * p.y + ty_};
    }
    GuiVec2 applyVector(GuiVec2 v) const {
        return {a_ * v.x + b_ * v.y, c_ * v.x + d_ * v.y};
    }  // no translation
    // The inverse map; nothing when the matrix is singular (a zoom of 0 shows nothing and
    // so no point of the screen lies on the GUI).
    std::optional<GuiMatrix> inverse() const;
    float determinant() const { return a_ * d_ - b_ * c_; }
    // How many device pixels one GUI unit of height covers (the text render size).
    float verticalScale() const;
    bool isAxisAligned() const { return b_ == 0 && c_ == 0; }

    GuiMatrix operator*(const GuiMatrix& n) const;
    friend bool operator==(const GuiMatrix&, const GuiMatrix&) = default;

    float a() const { return a_; }
    float b() const { return b_; }
    float c() const { return c_; }
    float d() const { return d_; }
    float tx() const { return tx_; }
    float ty() const { return ty_; }

private:
    float a_ = 1, b_ = 0, c_ = 0, d_ = 1, tx_ = 0, ty_ = 0;
};

}  // namespace engine
