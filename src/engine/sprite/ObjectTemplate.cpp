/*
 * Turns JSON text into a tree of checked template nodes, then makes live objects from such a tree.
 * Reading runs from load() to parse(), which checks the header fields and hands the root to
 * Reader; that walks the nodes recursively and stops at the first error, so a caller gets a whole
 * template or none. Making runs through Builder in two passes: build() creates the objects with
 * their plain parts and records them, and finish() walks that record to add what depends on those
 * parts. Atlas names stay plain text in the template and are resolved when an instance is made.
 */
#include "engine/sprite/ObjectTemplate.h"

#include <cmath>
#include <initializer_list>

#include "engine/assets/Json.h"
#include "engine/assets/ResourceTree.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/BoxCollider.h"
#include "engine/sprite/ClipPlayer.h"
#include "engine/sprite/SoftClip.h"
#include "engine/sprite/SpriteBorder.h"
#include "engine/sprite/SpriteText.h"

namespace engine {
namespace {

constexpr std::size_t kMaxTemplateBytes = 4u << 20;
// One cap serves frame lists and component lists alike, so a clip read here cannot hold more
// frames than FrameClip's own maximum.
constexpr std::size_t kMaxListItems = FrameClip::kMaxFrames;

// The reader of one template text: each read reports the first error with where it was.
class Reader {
public:
    // `error` may be null: a failure is then still returned, just without a message.
    explicit Reader(std::string* error) : error_(error) {}
    bool failed() const { return failed_; }
    // Nodes met so far in the whole tree, siblings included. node() raises it before its other
    // checks, so the total is bounded as well as the depth.
    std::size_t nodes = 0;

    // Returns false so that a failed check can end with `return fail(...)`. Later calls leave the
    // first message in place. A text node "count" under the root "bomb" without its atlas gives:
    // template: node "bomb"/count text: "atlas" is missing.
    bool fail(const std::string& where, const std::string& why) {
        if (!failed_ && error_) *error_ = "template: " + where + ": " + why;
        failed_ = true;
        return false;
    }

    // Warns of keys the format does not know (a newer generator, or a typo).
    void checkKeys(const JsonValue& obj, const std::string& where,
                   std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            // This is a warning and not a failure: the template still loads, and the unknown key
            // has no effect.
            if (!ok) logWarning("template: " + where + ": unknown key \"" + it.key() + "\"");
        }
    }

    // An absent optional key leaves `out` as it was, so the defaults of the Template structs
    // survive: without "suffix" a text keeps "@2x", while "suffix": "" clears it. The length limit
    // of 256 counts bytes, not characters, and also holds for the text to be shown.
    bool text(const JsonValue& obj, const char* key, std::string& out, const std::string& where,
              bool required = false) {
        auto it = obj.find(key);
        if (it == obj.end())
            return required ? fail(where, std::string("\"") + key + "\" is missing") : true;
        if (!it->is_string() ||
            it->get_ref<const std::string&>().size() > ObjectTemplate::kMaxNameLength)
            return fail(where, std::string("\"") + key + "\" is not a short text");
        out = it->get<std::string>();
        // Optional texts may be empty, which the builder takes as unset: no class name, no atlas
        // of its own, no default clip.
        if (required && out.empty()) return fail(where, std::string("\"") + key + "\" is empty");
        return true;
    }

    bool number(const JsonValue& v, float& out, const std::string& where, const char* key) {
        if (!v.is_number()) return fail(where, std::string("\"") + key + "\" is not a number");
        const double d = v.get<double>();
        // Checked on the double before narrowing, so the cast to float cannot overflow. Precision
        // can still drop: whole numbers above 16777216 may be rounded.
        if (!std::isfinite(d) || std::fabs(d) > 1e9)
            return fail(where, std::string("\"") + key + "\" is out of range");
        out = static_cast<float>(d);
        return true;
    }

    // An absent key succeeds and leaves `out` alone, so a caller that must know whether it was
    // given has to look first, as clip() does.
    bool number(const JsonValue& obj, const char* key, float& out, const std::string& where) {
        auto it = obj.find(key);
        return it == obj.end() || number(*it, out, where, key);
    }

    bool flag(const JsonValue& obj, const char* key, bool& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        // Numbers are refused here, so 0 and 1 do not stand for false and true.
        if (!it->is_boolean())
            return fail(where, std::string("\"") + key + "\" is not true or false");
        out = it->get<bool>();
        return true;
    }

    // A list of min..max numbers.
    bool numbers(const JsonValue& obj, const char* key, std::size_t minCount, std::size_t maxCount,
                 float* out, std::size_t& count, const std::string& where) {
        // The count tells the caller whether the key was given: it stays 0 when absent, so a
        // default can be kept. `out` needs room for maxCount values; the size check below comes
        // before the first write.
        count = 0;
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_array() || it->size() < minCount || it->size() > maxCount)
            return fail(where, std::string("\"") + key + "\" is not a list of " +
                                   std::to_string(minCount) +
                                   (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) +
                                   " numbers");
        for (const auto& v : *it)
            if (!number(v, out[count++], where, key)) return false;
        return true;
    }

    bool vec3(const JsonValue& obj, const char* key, Vec3& out, const std::string& where) {
        // Starting from the current value lets a list of two keep the old z: "scale": [2, 2] on a
        // new node gives (2, 2, 1), and a collider's "size": [3, 4] gives (3, 4, 0.2).
        float v[3] = {out.x, out.y, out.z};
        std::size_t n = 0;
        if (!numbers(obj, key, 2, 3, v, n, where)) return false;
        if (n > 0) out = {v[0], v[1], n == 3 ? v[2] : out.z};
        return true;
    }

    bool color(const JsonValue& obj, SpriteColor& out, const std::string& where) {
        // A list of three leaves the fourth value at 1, so [1, 0, 0] becomes (1, 0, 0, 1). An
        // absent key keeps the color already in `out`.
        float v[4] = {1, 1, 1, 1};
        std::size_t n = 0;
        if (!numbers(obj, "color", 3, 4, v, n, where)) return false;
        if (n > 0) out = {v[0], v[1], v[2], v[3]};
        return true;
    }

    bool anchor(const JsonValue& obj, Anchor& out, const std::string& where) {
        auto it = obj.find("anchor");
        if (it == obj.end()) return true;
        if (it->is_number_integer()) {
            const auto i = it->get<std::int64_t>();
            // The range check has to come before the cast, so that no number outside the nine
            // anchors becomes an enum value.
            if (i < 0 || i > 8) return fail(where, "\"anchor\" is not 0..8");
            out = static_cast<Anchor>(i);
            return true;
        }
        if (it->is_string())
            if (auto a = anchorFromName(it->get_ref<const std::string&>())) {
                out = *a;
                return true;
            }
        return fail(where, "\"anchor\" is not an anchor name");
    }

    bool wrap(const JsonValue& obj, WrapMode& out, const std::string& where) {
        auto it = obj.find("wrap");
        if (it == obj.end()) return true;
        if (it->is_number_integer()) {
            const auto i = it->get<std::int64_t>();
            // The mode values are not a run, so a range check would not do: 3 lies between valid
            // modes and drops through to the error at the end.
            if (i == 1 || i == 2 || i == 4) {
                out = static_cast<WrapMode>(i);
                return true;
            }
        } else if (it->is_string()) {
            const auto& s = it->get_ref<const std::string&>();
            if (s == "Once")
                out = WrapMode::Once;
            else if (s == "Loop")
                out = WrapMode::Loop;
            else if (s == "PingPong")
                out = WrapMode::PingPong;
            else
                return fail(where, "\"wrap\" is not Once, Loop or PingPong");
            return true;
        }
        return fail(where, "\"wrap\" is not Once, Loop or PingPong");
    }

    bool textList(const JsonValue& obj, const char* key, std::vector<std::string>& out,
                  const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_array() || it->size() > kMaxListItems)
            return fail(where, std::string("\"") + key + "\" is not a list of at most " +
                                   std::to_string(kMaxListItems) + " texts");
        for (const auto& v : *it) {
            if (!v.is_string() || v.get_ref<const std::string&>().empty() ||
                v.get_ref<const std::string&>().size() > ObjectTemplate::kMaxNameLength)
                return fail(where,
                            std::string("\"") + key + "\" holds an item that is not a short text");
            // Items are appended and `out` is not cleared first, so callers pass the list of a
            // freshly made node or clip.
            out.push_back(v.get<std::string>());
        }
        return true;
    }

    bool object(const JsonValue& obj, const char* key, const JsonValue*& out,
                const std::string& where) {
        // Cleared first because node() reuses one pointer for several keys. Without this, a node
        // with "sprite" but no "text" would have its sprite object read again as a text. The
        // pointer set below refers into the parsed document and is good only while that lives.
        out = nullptr;
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_object()) return fail(where, std::string("\"") + key + "\" is not an object");
        out = &*it;
        return true;
    }

    bool sprite(const JsonValue& j, TemplateSprite& s, const std::string& where) {
        checkKeys(j, where,
                  {"atlas", "element", "anchor", "color", "visible", "size", "class", "border"});
        float size[2] = {0, 0}, border[4] = {0, 0, 0, 0};
        std::size_t nSize = 0, nBorder = 0;
        if (!text(j, "atlas", s.atlas, where) || !text(j, "element", s.element, where) ||
            !anchor(j, s.anchor, where) || !color(j, s.color, where) ||
            !flag(j, "visible", s.visible, where) ||
            !numbers(j, "size", 2, 2, size, nSize, where) ||
            !text(j, "class", s.className, where) ||
            !numbers(j, "border", 4, 4, border, nBorder, where))
            return false;
        // Width and height are set together or not at all; applySprite() sets a size only when
        // both are there.
        if (nSize == 2) {
            s.width = size[0];
            s.height = size[1];
        }
        // Giving a border, even one of four zeros, makes build() choose a SpriteBorder when the
        // sprite has no class name.
        if (nBorder == 4)
            s.border = std::array<float, 4>{border[0], border[1], border[2], border[3]};
        return true;
    }

    bool spriteText(const JsonValue& j, TemplateText& t, const std::string& where) {
        checkKeys(j, where,
                  {"atlas", "prefix", "suffix", "text", "anchor", "color", "spacing", "visible"});
        return text(j, "atlas", t.atlas, where, true) && text(j, "prefix", t.prefix, where) &&
               text(j, "suffix", t.suffix, where) && text(j, "text", t.text, where) &&
               anchor(j, t.anchor, where) && color(j, t.color, where) &&
               number(j, "spacing", t.spacing, where) && flag(j, "visible", t.visible, where);
    }

    bool collider(const JsonValue& j, TemplateCollider& c, const std::string& where) {
        checkKeys(j, where, {"fit", "center", "size"});
        return flag(j, "fit", c.fitSprite, where) && vec3(j, "center", c.center, where) &&
               vec3(j, "size", c.size, where);
    }

    bool clip(const JsonValue& j, TemplateClip& c, const std::string& where) {
        checkKeys(j, where, {"name", "frames", "length", "fps", "wrap", "atlas"});
        if (!text(j, "name", c.name, where, true) || !textList(j, "frames", c.frames, where) ||
            !wrap(j, c.wrap, where) || !text(j, "atlas", c.atlas, where))
            return false;
        if (c.frames.empty()) return fail(where, "\"frames\" is missing or empty");
        float v = 0;
        // "length" wins when both keys are there, and "fps" is then not looked at. One of c.length
        // and c.fps ends up set, and build() chooses the factory by that. Six frames at 12 fps
        // last 6 / 12 = 0.5 seconds, the same as "length": 0.5. A length of 0 passes, but a rate
        // must be above 0.
        if (j.contains("length")) {
            if (!number(j, "length", v, where)) return false;
            if (v < 0) return fail(where, "\"length\" is negative");
            c.length = v;
        } else if (j.contains("fps")) {
            if (!number(j, "fps", v, where)) return false;
            if (v <= 0) return fail(where, "\"fps\" is not above 0");
            c.fps = v;
        } else {
            return fail(where, "a clip needs \"length\" or \"fps\"");
        }
        return true;
    }

    bool node(const JsonValue& j, TemplateNode& n, const std::string& parentWhere,
              std::size_t depth) {
        if (++nodes > ObjectTemplate::kMaxNodes)
            return fail(parentWhere,
                        "more than " + std::to_string(ObjectTemplate::kMaxNodes) + " nodes");
        // The root has depth 0, so depth 24 still passes and a branch may be 25 nodes long.
        if (depth > ObjectTemplate::kMaxDepth)
            return fail(parentWhere,
                        "nodes nested deeper than " + std::to_string(ObjectTemplate::kMaxDepth));
        if (!j.is_object()) return fail(parentWhere, "a node is not an object");
        if (!text(j, "name", n.name, parentWhere + " node", true)) return false;
        // The path grows by one name a level and starts the messages for this node's parts and
        // children.
        const std::string where =
            parentWhere.empty() ? "node \"" + n.name + "\"" : parentWhere + "/" + n.name;
        checkKeys(j, where,
                  {"name", "position", "scale", "active", "sprite", "text", "clipRect", "collider",
                   "clips", "defaultClip", "components", "children"});
        if (!vec3(j, "position", n.position, where) || !vec3(j, "scale", n.scale, where) ||
            !flag(j, "active", n.active, where))
            return false;
        const JsonValue* sub = nullptr;
        if (!object(j, "sprite", sub, where)) return false;
        if (sub) {
            n.sprite.emplace();
            if (!sprite(*sub, *n.sprite, where + " sprite")) return false;
        }
        if (!object(j, "text", sub, where)) return false;
        if (sub) {
            n.text.emplace();
            if (!spriteText(*sub, *n.text, where + " text")) return false;
        }
        if (!object(j, "clipRect", sub, where)) return false;
        if (sub) {
            checkKeys(*sub, where + " clipRect", {"size"});
            float size[2] = {0, 0};
            std::size_t count = 0;
            if (!numbers(*sub, "size", 2, 2, size, count, where + " clipRect")) return false;
            if (count != 2) return fail(where + " clipRect", "\"size\" is missing");
            n.clipRect = std::array<float, 2>{size[0], size[1]};
        }
        if (!object(j, "collider", sub, where)) return false;
        if (sub) {
            n.collider.emplace();
            if (!collider(*sub, *n.collider, where + " collider")) return false;
            // "sprite" was read above, whatever the order of keys in the text, so n.sprite is
            // settled by now.
            if (n.collider->fitSprite && !n.sprite)
                return fail(where, "a fitted collider needs a sprite");
        }
        if (auto it = j.find("clips"); it != j.end()) {
            if (!it->is_array() || it->size() > 256)
                return fail(where, "\"clips\" is not a list of at most 256 clips");
            for (const auto& c : *it) {
                if (!c.is_object()) return fail(where, "a clip is not an object");
                TemplateClip tc;
                if (!clip(c, tc, where + " clip")) return false;
                n.clips.push_back(std::move(tc));
            }
        }
        if (!text(j, "defaultClip", n.defaultClip, where)) return false;
        // Must follow the reading of "clips", since the name is looked up among them. An empty
        // name means no default and skips the check.
        if (!n.defaultClip.empty()) {
            bool found = false;
            for (const auto& c : n.clips) found = found || c.name == n.defaultClip;
            if (!found) return fail(where, "\"defaultClip\" names no clip of the node");
        }
        if (!textList(j, "components", n.components, where)) return false;
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) return fail(where, "\"children\" is not a list");
            for (const auto& c : *it) {
                TemplateNode child;
                // Siblings share the same depth while `nodes` keeps counting across them. A
                // failure in a child ends the whole walk, not just that branch.
                if (!node(c, child, where, depth + 1)) return false;
                n.children.push_back(std::move(child));
            }
        }
        return true;
    }

private:
    std::string* error_;
    bool failed_ = false;
};

// Shared by build() for plain sprites and finish() for those made by class name. `atlas` is null
// when the sprite names none or the name did not resolve.
void applySprite(SpriteRenderer& s, const TemplateSprite& t, const AtlasPtr& atlas) {
    s.setSprite(atlas, t.element);
    s.setAnchor(t.anchor);
    s.setColor(t.color);
    s.setVisible(t.visible);
    if (t.width && t.height) s.setSize(*t.width, *t.height);
    if (t.border)
        if (auto* b = dynamic_cast<SpriteBorder*>(&s))
            b->setBorder((*t.border)[0], (*t.border)[1], (*t.border)[2], (*t.border)[3]);
}

struct Builder {
    const ObjectTemplate& tpl;
    Runtime& rt;
    const ObjectTemplate::AtlasResolver& atlases;
    // Parents stand before their children, the root first. The node pointers refer into the
    // template itself, so it must stay alive and unchanged until finish() is done.
    std::vector<std::pair<const TemplateNode*, GameObject*>> made;

    AtlasPtr resolve(const std::string& name) {
        // An empty name gives null without a warning. An unset resolver is treated like one that
        // found nothing, and does warn.
        if (name.empty()) return nullptr;
        AtlasPtr a = atlases ? atlases(name) : nullptr;
        if (!a) logWarning("template " + tpl.name() + ": atlas " + name + " not found");
        return a;
    }

    // Objects with their plain parts, depth first.
    void build(const TemplateNode& n, GameObject* parent, bool isRoot) {
        GameObject& o = rt.scene().createObject(n.name, parent);
        // The root drops its position but keeps its scale and active flag.
        o.localPosition = isRoot ? Vec3{} : n.position;
        o.localScale = n.scale;
        o.setActive(n.active);
        // Recorded before the children are built; that gives finish() its root-first order and
        // lets instantiate() take the root from the front.
        made.emplace_back(&n, &o);
        if (n.sprite && n.sprite->className.empty()) {  // a sprite by class name waits for finish()
            // Both branches yield a SpriteRenderer reference, so one applySprite() call serves
            // both; it finds the SpriteBorder again by a cast.
            SpriteRenderer& s = n.sprite->border ? o.addComponent<SpriteBorder>()
                                                 : o.addComponent<SpriteRenderer>();
            applySprite(s, *n.sprite, resolve(n.sprite->atlas));
        }
        if (n.text) {
            auto& t = o.addComponent<SpriteText>();
            t.setFont(resolve(n.text->atlas), n.text->prefix, n.text->suffix);
            t.setText(n.text->text);
            t.setAnchor(n.text->anchor);
            t.setColor(n.text->color);
            t.setSpacing(n.text->spacing);
            t.setVisible(n.text->visible);
        }
        if (n.clipRect) o.addComponent<SoftClip>().setSize((*n.clipRect)[0], (*n.clipRect)[1]);
        if (!n.clips.empty()) {
            auto& p = o.addComponent<ClipPlayer>();
            for (const TemplateClip& c : n.clips) {
                // Null makes the clip use the sprite's own atlas. A named atlas that does not
                // resolve also ends up null, after the warning, and so falls back the same way.
                AtlasPtr a = c.atlas.empty() ? nullptr : resolve(c.atlas);
                // The 0 for a missing length covers templates built in code through the public
                // constructor, which skips the checks of Reader::clip().
                p.addClip(c.fps ? FrameClip::withFrameRate(c.name, c.frames, *c.fps, c.wrap, a)
                                : FrameClip::withLength(c.name, c.frames, c.length.value_or(0.0f),
                                                        c.wrap, a));
            }
            if (!n.defaultClip.empty()) p.setDefaultClip(n.defaultClip);
        }
        for (const TemplateNode& c : n.children) build(c, &o, false);
    }

    // Parts made by class name, and colliders (which measure the sprite), root first.
    void finish() {
        for (auto& [n, o] : made) {
            if (n->sprite && !n->sprite->className.empty()) {
                Behaviour* b = rt.classes().create(n->sprite->className, *o);
                // A null result matches neither branch and is passed over; a component of the
                // wrong type is reported.
                if (auto* s = dynamic_cast<SpriteRenderer*>(b)) {
                    applySprite(*s, *n->sprite, resolve(n->sprite->atlas));
                } else if (b != nullptr) {
                    contractViolation("template " + tpl.name() + ": class " + n->sprite->className +
                                      " is not a sprite");
                }
            }
            if (n->collider) {
                auto& box = o->addComponent<BoxCollider>();
                // Looked up after the class-made sprite was created above; in build() such a node
                // would have no sprite to measure yet.
                const auto* sprite = o->getComponent<SpriteRenderer>();
                if (n->collider->fitSprite && sprite) {
                    // With a fit, the z of "center" is the one value taken from the template; its
                    // x and y and the "size" are ignored. If no sprite was made, the other branch
                    // uses the template's center and size, by default 1 x 1 x 0.2.
                    box.center.z = n->collider->center.z;
                    box.fitSprite(*sprite);
                } else {
                    box.center = n->collider->center;
                    box.size = n->collider->size;
                }
            }
            // Last for the node, in listed order. A parent's components are made before its
            // children's turn in this loop, so they can find the children's plain parts, but not
            // yet their class-made sprites, colliders or custom components.
            for (const std::string& c : n->components) rt.classes().create(c, *o);
        }
    }
};

}  // namespace

std::optional<ObjectTemplate> ObjectTemplate::parse(std::string_view json, std::string* error) {
    JsonLimits limits;
    limits.maxBytes = kMaxTemplateBytes;
    // 2 x 24 + 8 = 56. Counting the outer object as level 1, a node at depth d sits at level 2 +
    // 2d, so the deepest allowed one is at 50 and its clips' frame lists at 53. A node one step
    // too deep, at 52, still parses, and node() can then report it.
    limits.maxDepth = 2 * kMaxDepth + 8;  // each level nests a node and its children list
    std::string why;
    auto doc = parseJson(json, &why, limits);
    Reader r(error);
    if (!doc) {
        r.fail("text", why);
        return std::nullopt;
    }
    if (!doc->is_object()) {
        r.fail("text", "not a JSON object");
        return std::nullopt;
    }
    const JsonValue& j = *doc;
    if (auto f = j.find("format"); f == j.end() || !f->is_string() || *f != "dalbrix-template") {
        r.fail("text", "\"format\" is not \"dalbrix-template\"");
        return std::nullopt;
    }
    if (auto v = j.find("version");
        v == j.end() || !v->is_number_integer() || v->get<std::int64_t>() != 1) {
        r.fail("text", "\"version\" is not 1");
        return std::nullopt;
    }
    // Comes after the format and version checks, so a text of some other kind gives one error
    // rather than a string of key warnings.
    r.checkKeys(j, "text", {"format", "version", "name", "root"});
    std::string name;
    if (!r.text(j, "name", name, "text")) return std::nullopt;
    auto root = j.find("root");
    if (root == j.end()) {
        r.fail("text", "\"root\" is missing");
        return std::nullopt;
    }
    TemplateNode node;
    if (!r.node(*root, node, "", 0)) return std::nullopt;
    // The root's name was required to be non-empty, so a parsed template ends up with a name.
    if (name.empty()) name = node.name;
    return ObjectTemplate(std::move(name), std::move(node));
}

std::optional<ObjectTemplate> ObjectTemplate::load(const ResourceTree& tree, std::string_view path,
                                                   std::string* error) {
    // The suffix is tried first even if the path already has one: "Prefeb/ufo.json" looks for
    // "Prefeb/ufo.json.json" before the exact path.
    auto text = tree.readText(std::string(path) + ".json");
    if (!text) text = tree.readText(path);
    if (!text) {
        if (error) *error = "template " + std::string(path) + " not found";
        return std::nullopt;
    }
    return parse(*text, error);
}

GameObject& ObjectTemplate::instantiate(Runtime& rt, const AtlasResolver& atlases,
                                        GameObject* parent) const {
    Builder b{*this, rt, atlases, {}};
    GameObject* root = nullptr;
    // Everything is made inside one callback, so nothing made here is destroyed halfway.
    rt.dispatch([&] {
        // The whole tree is built before finish() starts, so class-made parts of the root already
        // find the objects below it.
        b.build(root_, parent, true);
        root = b.made.front().second;
        b.finish();
    });
    // `root` is set inside the callback, so this relies on dispatch() having run it by the time it
    // returns.
    return *root;
}

}  // namespace engine
