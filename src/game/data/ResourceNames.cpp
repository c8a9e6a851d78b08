/*
 * Maps a resource kind to a fixed word, a string literal the caller must not free.
 */
#include "game/data/ResourceNames.h"

namespace game {

const char* resourceKindName(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Image:
            return "image";
        case ResourceKind::Atlas:
            return "atlas";
        case ResourceKind::Template:
            return "template";
        case ResourceKind::Clip:
            return "clip";
        case ResourceKind::Sound:
            return "sound";
        case ResourceKind::Music:
            return "music";
    }
    // Reached for a value outside the enumeration; without a default label a compiler can warn
    // about an unnamed new kind.
    return "?";
}

}  // namespace game
