#pragma once
// The loudness of a note over time: attack, decay to a sustain level while the note is
// held, release after it ends. Decay and release fall along exponential-like curves,
// which sound natural for plucks, bells and clicks where straight lines sound mechanical.
// Stateless: the level is a function of time, so layers can be rendered in any order.

namespace soundgen {

struct Adsr {
    double attack = 0.005;  // seconds to full level
    double decay = 0.1;     // seconds from full level to sustain
    double sustain = 0.7;   // level held while the note is down, 0 to 1
    double release = 0.1;   // seconds from the level at note-off to silence
};

class Envelope {
public:
    explicit Envelope(const Adsr& adsr) : adsr_(adsr) {}

    // Level at `t` seconds after the note starts, for a note held `gate` seconds.
    double level(double t, double gate) const;
    // Seconds after the start at which the level has reached silence for good.
    double end(double gate) const;

private:
    double held(double t) const;  // level while the note is down

    Adsr adsr_;
};

}  // namespace soundgen
