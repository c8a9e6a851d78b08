/*
 * Runs samples one at a time through a two-integrator filter. The caller uses set() before
 * process(), since the coefficients start at zero; the integrator states carry over when the
 * cutoff moves.
 */
#include "synth/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

bool filterFromName(std::string_view name, FilterMode& mode) {
    if (name == "lowpass")
        mode = FilterMode::Lowpass;
    else if (name == "highpass")
        mode = FilterMode::Highpass;
    else if (name == "bandpass")
        mode = FilterMode::Bandpass;
    else
        return false;
    return true;
}

void Filter::set(double cutoff, double q) {
    // The tangent below grows without bound as the cutoff nears half the rate, so it stops short:
    // at 44100 Hz the highest cutoff is 19845 Hz.
    cutoff = std::clamp(cutoff, 10.0, rate_ * 0.45);
    q = std::clamp(q, 0.5, 20.0);
    // Compared after clamping, so a steady sweep value costs no tangent.
    if (cutoff == cutoff_ && q == q_) return;
    cutoff_ = cutoff;
    q_ = q;
    g_ = std::tan(std::numbers::pi * cutoff / rate_);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

double Filter::process(double x) {
    if (mode_ == FilterMode::None) return x;
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode_) {
        case FilterMode::Lowpass:
            return v2;
        case FilterMode::Highpass:
            // Highpass is what is left of the input once the damped band and the low part are
            // taken out.
            return x - k_ * v1 - v2;
        case FilterMode::Bandpass:
            return k_ * v1;  // unity gain at the centre
        case FilterMode::None:
            break;
    }
    return x;
}

}  // namespace soundgen
