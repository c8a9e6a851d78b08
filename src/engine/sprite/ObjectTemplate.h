#pragma once
// An object template: a tree of nodes, each with a name, a local position and scale, and
// optionally a sprite (plain, bordered, or made by a class derived from SpriteRenderer), a
// sprite-font text, a clipping rectangle, a box collider, frame clips with a default,
// and custom components created by class name through the runtime's ClassRegistry.
// instantiate() makes the tree under a parent (or as a root), the root at the local
// origin (the root node's position is not used).
//
// JSON form ("dalbrix-template", version 1; only "format", "version" and "root" are
// required, and of a node only "name"):
//
//   {"format": "dalbrix-template", "version": 1, "name": "bomb",
//    "root": {
//      "name": "bomb", "position": [0, 0, 0], "scale": [1, 1, 1], "active": true,
//      "sprite": {"atlas": "map_npc_Atlas", "element": "bomb_1@2x", "anchor": "MiddleCenter",
//                 "color": [1, 1, 1, 1], "visible": true, "size": [80, 80],
//                 "class": "Bomb", "border": [8, 8, 8, 8]},
//      "collider": {"fit": true}                      (or {"center": [x, y, z], "size": [x, y, z]})
//      "clips": [{"name": "bomb", "frames": ["bomb_1@2x", "bomb_2@2x"], "length": 0.5,
//                 "wrap": "Loop", "atlas": "map_npc_Atlas"}],  ("fps": 12 instead of "length")
//      "defaultClip": "bomb",
//      "components": ["BombFuse"],
//      "children": [
//        {"name": "count", "position": [0, 10, -0.01],
//         "text": {"atlas": "num_Atlas", "prefix": "num_", "suffix": "@2x", "text": "3",
//                  "anchor": "MiddleCenter", "spacing": -4, "color": [1, 1, 1, 1]}},
//        {"name": "mask", "clipRect": {"size": [100, 40]}}]}}
//
// A sprite's "class" must name a registered class derived from SpriteRenderer; "border"
// makes a SpriteBorder. A clip without "atlas" takes its frames from the node's sprite.
// Anchors are named as in SpriteTypes.h (or numbered 0..8); wrap modes are "Once", "Loop",
// "PingPong" (or 1, 2, 4).
//
// Order of making, so that custom components find what they need when they wake: first
// every node's object with its plain sprite, text, clipping rectangle and clips; then, node
// by node from the root, the sprite made by class name, the collider, and the custom
// components. A custom component's wake hook can thus find the children it is wired to
// by name (a bomb and its count text).

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/sprite/Atlas.h"
#include "engine/sprite/FrameClip.h"
#include "engine/sprite/SpriteTypes.h"

namespace engine {

class ResourceTree;
class Runtime;

struct TemplateSprite {
    std::string atlas;  // atlas name, resolved when instantiated
    std::string element;
    Anchor anchor = Anchor::MiddleCenter;
    SpriteColor color;
    bool visible = true;
    std::optional<float> width, height;  // unset: the element's size
    std::string className;               // empty: SpriteRenderer (or SpriteBorder with a border)
    std::optional<std::array<float, 4>> border;  // left, right, top, bottom
};

struct TemplateText {
    std::string atlas;
    std::string prefix;
    std::string suffix = "@2x";
    std::string text;
    Anchor anchor = Anchor::MiddleCenter;
    SpriteColor color;
    float spacing = 0;
    bool visible = true;
};

struct TemplateCollider {
    bool fitSprite = false;  // the touch-sprite box of the node's sprite
    Vec3 center;
    Vec3 size{1, 1, 0.2f};
};

struct TemplateClip {
    std::string name;
    std::vector<std::string> frames;
    std::optional<float> length;  // seconds; or
    std::optional<float> fps;     // frames a second
    WrapMode wrap = WrapMode::Once;
    std::string atlas;  // empty: the sprite's
};

struct TemplateNode {
    std::string name;
    Vec3 position;
    Vec3 scale{1, 1, 1};
    bool active = true;
    std::optional<TemplateSprite> sprite;
    std::optional<TemplateText> text;
    std::optional<std::array<float, 2>> clipRect;  // the clipping rectangle's width and height
    std::optional<TemplateCollider> collider;
    std::vector<TemplateClip> clips;
    std::string defaultClip;
    std::vector<std::string> components;  // class names
    std::vector<TemplateNode> children;
};

class ObjectTemplate {
public:
    static constexpr std::size_t kMaxNodes = 4096;
    static constexpr std::size_t kMaxDepth = 24;
    static constexpr std::size_t kMaxNameLength = 256;

    // Finds an atlas by name for the instance; null when there is none.
    using AtlasResolver = std::function<AtlasPtr(std::string_view name)>;

    explicit ObjectTemplate(std::string name, TemplateNode root)
        : name_(std::move(name)), root_(std::move(root)) {}

    static std::optional<ObjectTemplate> parse(std::string_view json, std::string* error = nullptr);
    // "Prefeb/ufo" reads "Prefeb/ufo.json", else the exact path.
    static std::optional<ObjectTemplate> load(const ResourceTree& tree, std::string_view path,
                                              std::string* error = nullptr);

    const std::string& name() const { return name_; }  // the template's name (or its root's)
    const TemplateNode& root() const { return root_; }

    // Makes the tree under `parent` (null: a root object) with its root at the local
    // origin, and returns the root. Atlases that do not resolve leave their sprites empty
    // and are logged; unknown class names are reported by the class registry.
    GameObject& instantiate(Runtime& rt, const AtlasResolver& atlases,
                            GameObject* parent = nullptr) const;

private:
    std::string name_;
    TemplateNode root_;
};

}  // namespace engine
