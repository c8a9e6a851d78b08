#pragma once
// What the fuzz targets share: a check that ends the run when a promise of the code under
// test does not hold (libFuzzer then saves the input), and a quiet log for the targets
// whose readers log what they refuse.

#include <cstdlib>

#include "engine/core/Log.h"

namespace fuzz {

// Aborts when `ok` is false.
inline void check(bool ok) {
    if (!ok) std::abort();
}

// Sends the log nowhere from the first input on: every refusal would flood the output.
inline void quietLog() {
    static const bool quiet = (engine::setLogSink(engine::discardSink), true);
    (void)quiet;
}

}  // namespace fuzz
