#include "engine/sprite/SoftClip.h"

namespace engine {

ENGINE_OPS(SoftClip) {}

}  // namespace engine
