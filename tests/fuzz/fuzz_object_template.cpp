// Fuzz target of the object template reader: any bytes either give a template or an error
// text. A template it accepts stays within its node and depth bounds, names every node,
// gives every clip frames and a usable timing and names only clips it has as a default;
// it is then made in a fresh runtime (atlases resolve to one small atlas, class names to
// nothing), the made tree mirrors the template node for node, and a few frames run.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/Atlas.h"
#include "engine/sprite/ClipPlayer.h"
#include "engine/sprite/ObjectTemplate.h"

namespace {

using fuzz::check;

bool finite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool shortName(const std::string& s) {
    return !s.empty() && s.size() <= engine::ObjectTemplate::kMaxNameLength;
}

// Checks one node and its subtree; returns the nodes in it.
std::size_t checkNode(const engine::TemplateNode& n, std::size_t depth) {
    check(depth <= engine::ObjectTemplate::kMaxDepth);
    check(shortName(n.name) && finite(n.position) && finite(n.scale));
    if (n.collider) check(!n.collider->fitSprite || n.sprite.has_value());
    bool defaultFound = n.defaultClip.empty();
    for (const engine::TemplateClip& c : n.clips) {
        check(shortName(c.name) && !c.frames.empty());
        check(c.length.has_value() != c.fps.has_value());
        if (c.length) check(std::isfinite(*c.length) && *c.length >= 0);
        if (c.fps) check(std::isfinite(*c.fps) && *c.fps > 0);
        for (const std::string& f : c.frames) check(shortName(f));
        defaultFound = defaultFound || c.name == n.defaultClip;
    }
    check(defaultFound);
    for (const std::string& c : n.components) check(shortName(c));
    std::size_t count = 1;
    for (const engine::TemplateNode& child : n.children) count += checkNode(child, depth + 1);
    return count;
}

// The made object mirrors its node: name, children in order, a clip player with the clips.
void checkMade(const engine::TemplateNode& n, const engine::GameObject& o) {
    check(o.name() == n.name && o.children().size() == n.children.size());
    if (!n.clips.empty()) check(o.getComponent<engine::ClipPlayer>() != nullptr);
    for (std::size_t i = 0; i < n.children.size(); ++i) checkMade(n.children[i], *o.children()[i]);
}

engine::AtlasPtr smallAtlas() {
    static const engine::AtlasPtr atlas = std::make_shared<const engine::Atlas>(
        "a", 64, 64,
        std::vector<engine::AtlasElement>{{"a@2x", 0, 0, 8, 8, 8, 8, 0, 0},
                                          {"b@2x", 8, 0, 8, 16, 10, 20, 1, 2},
                                          {"num_3@2x", 16, 0, 4, 6, 4, 6, 0, 0}});
    return atlas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();  // unknown keys and classes log
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto tpl = engine::ObjectTemplate::parse(text, &error);
    if (!tpl) {
        check(!error.empty());
        return 0;
    }
    check(!tpl->name().empty());
    check(checkNode(tpl->root(), 0) <= engine::ObjectTemplate::kMaxNodes);

    engine::Runtime rt;
    const engine::ObjectTemplate::AtlasResolver resolve =
        [](std::string_view name) -> engine::AtlasPtr {
        return name == "a" ? smallAtlas() : nullptr;
    };
    engine::GameObject& root = tpl->instantiate(rt, resolve);
    checkMade(tpl->root(), root);
    for (int i = 0; i < 3; ++i) rt.step();
    return 0;
}
