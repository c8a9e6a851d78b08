#pragma once
// A state-variable filter in the topology-preserving form: stable while its cutoff moves
// every sample, which sweeps (wah, falling whoosh, closing noise) rely on.

#include <string_view>

namespace soundgen {

enum class FilterMode { None, Lowpass, Highpass, Bandpass };

// The mode named by `name` ("lowpass", "highpass", "bandpass"), false when unknown.
bool filterFromName(std::string_view name, FilterMode& mode);

class Filter {
public:
    Filter(FilterMode mode, double sampleRate) : mode_(mode), rate_(sampleRate) {}

    void set(double cutoff, double q);  // Hz (kept below the Nyquist limit), resonance 0.5..20
    double process(double x);           // one sample through the filter
    FilterMode mode() const { return mode_; }

private:
    FilterMode mode_;
    double rate_;
    double cutoff_ = -1.0;
    double q_ = -1.0;
    double g_ = 0.0, k_ = 0.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

}  // namespace soundgen
