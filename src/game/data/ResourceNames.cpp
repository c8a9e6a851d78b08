#include "game/data/ResourceNames.h"

#include <algorithm>
#include <tuple>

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
    return "?";
}

std::vector<ResourceName> resourceNamesUsed() {
    std::vector<ResourceName> out;
    addDataResourceNames(out);
    addShellResourceNames(out);
    addPlayersResourceNames(out);
    const auto key = [](const ResourceName& n) {
        return std::tie(n.kind, n.folder, n.name, n.source);
    };
    std::sort(out.begin(), out.end(),
              [&](const ResourceName& a, const ResourceName& b) { return key(a) < key(b); });
    // The same name from two places of one file is one entry.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace game
