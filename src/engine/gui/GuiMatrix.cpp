/*
 * Builds rotations, and composes and inverts affine maps as new values, with an empty optional as
 * the one sign of failure.
 */
#include "engine/gui/GuiMatrix.h"

#include <cmath>
#include <numbers>

namespace engine {

GuiMatrix GuiMatrix::rotation(float degrees) {
    // Whole quarter turns are exact, so a 90-degree turn leaves no 1e-8 residue in layouts.
    const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    float cs = static_cast<float>(std::cos(rad));
    float sn = static_cast<float>(std::sin(rad));
    if (std::fmod(static_cast<double>(degrees), 90.0) == 0.0) {
        cs = std::round(cs);
        sn = std::round(sn);
    }
    return {cs, -sn, sn, cs, 0, 0};
}

std::optional<GuiMatrix> GuiMatrix::inverse() const {
    const double a = static_cast<double>(a_), b = static_cast<double>(b_),
                 c = static_cast<double>(c_);
    const double d = static_cast<double>(d_), tx = static_cast<double>(tx_),
                 ty = static_cast<double>(ty_);
    const double det = a * d - b * c;
    if (det == 0.0 || !std::isfinite(det)) return std::nullopt;
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone through the inverted linear part: a scale of 2 with tx 10 gives ia
    // 0.5 and itx -5.
    const double itx = -(ia * tx + ib * ty);
    const double ity = -(ic * tx + id * ty);
    return GuiMatrix(static_cast<float>(ia), static_cast<float>(ib), static_cast<float>(ic),
                     static_cast<float>(id), static_cast<float>(itx), static_cast<float>(ity));
}

float GuiMatrix::verticalScale() const {
    // Length of the image of the unit vector (0, 1), so a rotation in the matrix does not change
    // the result.
    return std::hypot(b_, d_);
}

GuiMatrix GuiMatrix::operator*(const GuiMatrix& n) const {
    // n acts first, so its translation goes through this matrix's linear part before tx_ and ty_
    // are added.
    return {a_ * n.a_ + b_ * n.c_, a_ * n.b_ + b_ * n.d_,         c_ * n.a_ + d_ * n.c_,
            c_ * n.b_ + d_ * n.d_, a_ * n.tx_ + b_ * n.ty_ + tx_, c_ * n.tx_ + d_ * n.ty_ + ty_};
}

}  // namespace engine
