#include "synth/Envelope.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// 0 -> 0, 1 -> 1, fast at first and slow at the end, like a real decay.
double fall(double x) {
    constexpr double k = 5.0;
    static const double norm = 1.0 - std::exp(-k);
    return (1.0 - std::exp(-k * x)) / norm;
}

}  // namespace

double Envelope::held(double t) const {
    if (t < adsr_.attack) return adsr_.attack > 0.0 ? t / adsr_.attack : 1.0;
    const double d = t - adsr_.attack;
    if (d < adsr_.decay) return 1.0 - (1.0 - adsr_.sustain) * fall(d / adsr_.decay);
    return adsr_.sustain;
}

double Envelope::level(double t, double gate) const {
    if (t < 0.0) return 0.0;
    if (t < gate) return held(t);
    const double r = t - gate;
    if (r >= adsr_.release) return 0.0;
    return held(gate) * (1.0 - fall(r / adsr_.release));
}

double Envelope::end(double gate) const {
    // A note that decays to nothing while held is over when the decay ends.
    if (adsr_.sustain <= 0.0 && adsr_.attack + adsr_.decay < gate)
        return adsr_.attack + adsr_.decay;
    return gate + adsr_.release;
}

}  // namespace soundgen
