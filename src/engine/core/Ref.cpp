/*
 * Logs the error before aborting, so the message precedes the stop.
 */
#include "engine/core/Ref.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine::detail {

void nullRefUsed() {
    logError("an engine::Ref that reads null was dereferenced");
    std::abort();
}

}  // namespace engine::detail
