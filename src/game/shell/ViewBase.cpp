/*
 * Gives scene views their common tools: turning layout coordinates into scene positions, telling
 * taps from drags, building sprites, clips and touch boxes, and loading atlases, frame clips and
 * templates. Clips and templates come from the "basicmap" pack if it holds them, else from the
 * resource tree. Atlases come from the loaded packs in pack mode, else from the tree, searched in
 * an order set by the party or the costumes in play. Finished atlases are shared through one
 * table, which a static reset clears together with packBase. Loaders answer a miss with null or an
 * empty optional, so callers must test the result.
 */
#include "game/shell/ViewBase.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/GraphicsPack.h"
#include "engine/assets/Json.h"
#include "engine/assets/ResourceTree.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/SpriteSystem.h"
#include "game/data/GameData.h"
#include "game/data/MyAppStore.h"
#include "game/data/MySettings.h"
#include "game/shell/BasicView.h"
#include "game/shell/GraphicsViewPack.h"

namespace game {

ENGINE_OPS(ViewBase) {}

std::string ViewBase::packBase;

namespace {

// Atlases already made, so that the many sprites of a board share one atlas and one
// decoded image. A pack's entry remembers its pack: a pack replaced in the table misses.
struct CachedAtlas {
    // The weak pointer keeps the table from holding an unloaded pack in memory.
    std::weak_ptr<engine::GraphicsPack> pack;  // empty for packaged atlases
    engine::AtlasPtr atlas;
};
std::map<std::string, CachedAtlas, std::less<>> g_atlases;  // "pack\nname" or the resource path

// Registers the reset while statics are initialised. Both values live as long as the process, so
// without it a later runtime would start with the pack address and atlases of the one before.
const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.ViewBase", [] {
        ViewBase::packBase.clear();
        g_atlases.clear();
    });
    return true;
}();

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// An empty search text is returned at once, since it would match at every position. The search
// resumes after the inserted text, so a replacement that contains the searched text cannot loop
// for ever.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The costume words of the costumes in play ("xms_" ...), each once, in the store's order.
std::vector<std::string> costumeWords() {
    std::vector<std::string> words;
    for (int id : MyAppStore::getSuitForPlay()) {
        // An id of 0 stands for no costume word here. Empty words are dropped below as well,
        // because orderPacks tests by substring and an empty word would match every pack name.
        if (id == 0) continue;
        std::string w = GameData::getSuit(id);
        if (!w.empty() && std::find(words.begin(), words.end(), w) == words.end())
            words.push_back(std::move(w));
    }
    return words;
}

// The engine pack behind a pack of the shared table; null for packs without scene assets.
engine::PackPtr scenePack(const std::shared_ptr<ViewPack>& p) {
    // The cast gives null for an empty pointer as well as for another kind of pack, so both need
    // no test of their own.
    auto* g = dynamic_cast<GraphicsViewPack*>(p.get());
    return g != nullptr ? g->pack() : nullptr;
}

// Outside pack mode the answer is null even if the table still holds the pack, which sends callers
// on to the resource tree.
engine::PackPtr loadedPack(std::string_view name) {
    if (!MySettings::IS_PACK_MODE()) return nullptr;
    auto it = BasicView::packs.find(name);
    return it != BasicView::packs.end() ? scenePack(it->second) : nullptr;
}

// The pack pointer must not be null. A missing atlas returns null silently, while one that fails
// to parse is also logged.
engine::AtlasPtr atlasFromPack(const engine::PackPtr& packPtr, const std::string& name) {
    engine::GraphicsPack& pack = *packPtr;
    if (!pack.has(name, engine::PackAssetType::Atlas)) return nullptr;
    const std::string key = pack.name() + "\n" + name;
    // Comparing the locked pointer, not just the key, makes an atlas of an older pack with the
    // same name miss; the new atlas then overwrites that entry below.
    if (auto it = g_atlases.find(key); it != g_atlases.end() && it->second.pack.lock() == packPtr)
        return it->second.atlas;
    std::string why;
    auto table = engine::Atlas::parse(pack.text(name, engine::PackAssetType::Atlas), &why);
    if (!table) {
        engine::logWarning("atlas " + name + " of pack " + pack.name() + ": " + why);
        return nullptr;
    }
    // The parsed table is rebuilt with its picture, since the texture is handed over at
    // construction. With picture decoding off the atlas keeps its element table but gets a null
    // texture.
    engine::AtlasPtr atlas = std::make_shared<engine::Atlas>(
        table->name(), table->textureWidth(), table->textureHeight(), table->elements(),
        picturesDecoded() ? pack.atlasTexture(name) : nullptr);
    g_atlases[key] = {packPtr, atlas};
    return atlas;
}

// A packaged atlas; misses are not kept (the tree may still be staged meanwhile).
engine::AtlasPtr packagedAtlas(const engine::ResourceTree& tree, const std::string& path) {
    if (auto it = g_atlases.find(path); it != g_atlases.end()) return it->second.atlas;
    engine::AtlasPtr atlas = engine::Atlas::load(tree, path, picturesDecoded());
    // The pack pointer stays empty, as a packaged atlas belongs to no pack; the lookup above
    // therefore tests the path alone.
    if (atlas) g_atlases[path] = {{}, atlas};
    return atlas;
}

const engine::ResourceTree* resources(engine::Runtime& rt) {
    return rt.services().find<engine::ResourceTree>();
}

}  // namespace

// Pictures are decoded by default: only an AtlasPictures service whose decode is false turns it
// off. No runtime or no such service gives true.
bool picturesDecoded() {
    engine::Runtime* rt = engine::Runtime::current();
    const AtlasPictures* setting = rt != nullptr ? rt->services().find<AtlasPictures>() : nullptr;
    return setting == nullptr || setting->decode;
}

void ViewBase::setUserInteractionEnabled(bool on) {
    if (_userInteractionEnabled != on) _userInteractionEnabled = on;
}

engine::Vec3 ViewBase::vt3(float x, float y, float z) {
    return {transX(x), transY(y), z};
}

// Places an object by its top left corner in a layout with y pointing down; the result is the
// object's centre in a scene whose origin is the middle and whose y points up. z passes through
// unchanged.
engine::Vec3 ViewBase::vt3(const engine::GameObject& obj, float x, float y, float z) {
    return {transX(obj, x), transY(obj, y), z};
}

// The sprite's scale counts, so set it before asking for a position. A sprite 100 wide at scale 1
// and x 10 gives 50 + 10 - 480 = -420. An object with neither sprite nor clip counts as 0 wide.
float ViewBase::transX(const engine::GameObject& obj, float x) {
    float w = 0;
    if (auto* s = obj.getComponent<engine::SpriteRenderer>())
        w = s->width() * obj.localScale.x;
    else if (auto* c = obj.getComponent<engine::SoftClip>())
        w = c->width();
    return w / 2 + x - 480.0f;
}

// The sign turns because layout y grows downwards: a height of 100 at y 20 gives 320 - 70 = 250.
float ViewBase::transY(const engine::GameObject& obj, float y) {
    float h = 0;
    if (auto* s = obj.getComponent<engine::SpriteRenderer>())
        h = s->height();
    else if (auto* c = obj.getComponent<engine::SoftClip>())
        h = c->height();
    return 320.0f - (h / 2 + y);
}

bool ViewBase::pressing() {
    return BasicView::isPressing;
}

void ViewBase::debugLog(std::string_view text) {
    engine::logInfo(text);
}

// Returns null without a sprite system, on a miss, or when the picked object is inactive; in the
// last case nothing behind it is tried.
engine::GameObject* ViewBase::getClickedObject() const {
    engine::SpriteSystem* sprites = engine::SpriteSystem::find(runtime());
    if (sprites == nullptr) return nullptr;
    const engine::PointerInput& p = runtime().input().pointer;
    engine::GameObject* hit = sprites->pick(p.x, p.y);
    return hit != nullptr && hit->activeInHierarchy() ? hit : nullptr;
}

// Turns one frame's pointer state into touchDown and touchUp calls. While pressing() is true
// nothing is read or updated, so tapPos and isMoved keep their earlier values.
void ViewBase::tapStep() {
    if (pressing()) return;
    const engine::PointerInput& p = runtime().input().pointer;
    if (p.wentDown) {
        tapPos = {p.x, p.y, 0};
        isMoved = false;
        if (engine::GameObject* hit = getClickedObject()) touchDown(*hit);
    }
    if (p.held) {
        const float dx = p.x - tapPos.x;
        const float dy = p.y - tapPos.y;
        // The squared distance is compared with a squared limit, which spares a root. Once set,
        // isMoved stays set until the next press, so dragging away and back to the start is still
        // no tap.
        if (dx * dx + dy * dy > kTapSlopSquared) isMoved = true;
    }
    if (!isMoved && p.wentUp) {
        // The object is picked afresh at the release point, so it may differ from the one that got
        // touchDown.
        if (engine::GameObject* hit = getClickedObject()) touchUp(*hit);
    }
}

void ViewBase::touchDown(engine::GameObject&) {}
void ViewBase::touchUp(engine::GameObject&) {}

// The kHiRes ending is added only when absent, so callers may pass either form of the name. The
// atlas is tested before the object is created, so a null result leaves no empty object in the
// scene.
engine::SpriteRenderer* ViewBase::createSprite(std::string imagename, const std::string& objectname,
                                               const engine::AtlasPtr& atlas,
                                               engine::Anchor anchor) {
    if (!imagename.ends_with(kHiRes)) imagename += kHiRes;
    if (!atlas) return nullptr;
    engine::GameObject& o = runtime().scene().createObject(objectname);
    auto& sprite = o.addComponent<engine::SpriteRenderer>();
    // A name the atlas lacks is only logged; the sprite is still made and returned, so a non-null
    // result does not prove that the image exists.
    if (!atlas->contains(imagename)) debugLog("createSprite " + imagename + " index -1");
    sprite.setSprite(atlas, imagename);
    sprite.setAnchor(anchor);
    return &sprite;
}

engine::SpriteRenderer* ViewBase::createTouchSprite(std::string imagename,
                                                    const std::string& objectname,
                                                    const engine::AtlasPtr& atlas,
                                                    engine::Anchor anchor) {
    // The ending is needed here too, because addBoxCollision looks the element up by its full
    // name. createSprite finds it already there and does not add it twice.
    if (!imagename.ends_with(kHiRes)) imagename += kHiRes;
    engine::SpriteRenderer* sprite = createSprite(imagename, objectname, atlas, anchor);
    if (sprite != nullptr) addBoxCollision(*sprite, atlas, imagename);
    return sprite;
}

// Takes the box size from the sprite and its offset from the sprite's anchor, so both must be set
// before this call.
engine::BoxCollider& ViewBase::addBoxCollision(engine::SpriteRenderer& sprite,
                                               const engine::AtlasPtr& atlas,
                                               std::string_view imagename) {
    auto& box = sprite.gameObject().addComponent<engine::BoxCollider>();
    box.size = {sprite.width() * engine::BoxCollider::kSpriteShare,
                sprite.height() * engine::BoxCollider::kSpriteShare, engine::BoxCollider::kDepth};
    // Without an atlas or a matching element the halves are 0 and the box is centred on the
    // object's origin.
    const engine::AtlasElement* e = atlas ? atlas->find(imagename) : nullptr;
    // Whole halves (div) of the untrimmed size, as the touch box has always been placed.
    const int halfW = e != nullptr ? e->width / 2 : 0;
    // A 101 by 51 element gives halves of 50 and 25, so a TopLeft sprite gets its box centre at
    // (50, -25): right of and below the anchor.
    const int halfH = e != nullptr ? e->height / 2 : 0;
    switch (sprite.anchor()) {
        case engine::Anchor::TopLeft:
            box.setCenter(static_cast<float>(halfW), static_cast<float>(-halfH));
            break;
        case engine::Anchor::TopCenter:
            box.setCenter(0, static_cast<float>(-halfH));
            break;
        default:
            box.setCenter(0, 0);
            break;
    }
    return box;
}

engine::BoxCollider& ViewBase::addBoxCollision(engine::GameObject& obj, float centerX,
                                               float centerY, const engine::Vec3& size) {
    auto& box = obj.addComponent<engine::BoxCollider>();
    box.setCenter(centerX, centerY);
    box.size = size;
    return box;
}

// The depth is set for every object, but width and height only for one with a SoftClip; otherwise
// the box keeps the component's own x and y size.
engine::BoxCollider& ViewBase::addCollisionHelper(engine::GameObject& obj) {
    auto& box = obj.addComponent<engine::BoxCollider>();
    box.size.z = engine::BoxCollider::kDepth;
    if (auto* clip = obj.getComponent<engine::SoftClip>())
        box.size = {clip->width(), clip->height(), box.size.z};
    return box;
}

engine::SoftClip& ViewBase::createClip(const std::string& objectname) {
    return runtime().scene().createObject(objectname).addComponent<engine::SoftClip>();
}

// The box copies the clip's size as it is on creation, before the caller has had a chance to
// change it.
engine::SoftClip& ViewBase::createTouchClip(const std::string& objectname) {
    engine::SoftClip& clip = createClip(objectname);
    addCollisionHelper(clip.gameObject());
    return clip;
}

// Moves only the first child that has a sprite, then returns; wf is a share of the clip's height.
// A clip 200 high with a sprite 300 high and wf 0.25 gives y = 50 + (200 - 300) / 2 = 0.
void ViewBase::updateSpriteClip(engine::SoftClip& clip, float wf) {
    for (const auto& child : clip.gameObject().children()) {
        auto* sprite = child->getComponent<engine::SpriteRenderer>();
        if (sprite == nullptr) continue;
        const float h = clip.height();
        child->localPosition = {0, h * wf + (h - sprite->height()) / 2, child->localPosition.z};
        return;
    }
}

// The clip is named after its first frame, or gets an empty name if there are no frames. The timer
// is the length of the whole clip, not of one frame.
std::optional<engine::FrameClip> ViewBase::createSpriteAniClip(
    float timer, engine::WrapMode wrapmode, const engine::AtlasPtr& atlas,
    const std::vector<std::string>& imagenames) {
    if (!atlas) return std::nullopt;
    std::string name = imagenames.empty() ? std::string() : imagenames.front();
    return engine::FrameClip::withLength(std::move(name), imagenames, timer, wrapmode, atlas);
}

engine::SpriteRenderer* ViewBase::getSprite(engine::GameObject& obj) {
    return obj.getComponent<engine::SpriteRenderer>();
}

// Without an atlas or a sprite component the object is left as it was. A name missing from the
// atlas is logged but set all the same.
void ViewBase::setSpriteImage(engine::GameObject& obj, const engine::AtlasPtr& atlas,
                              std::string_view imagename) {
    if (!atlas) {
        debugLog("setSpriteImage " + std::string(imagename) + ": no atlas");
        return;
    }
    engine::SpriteRenderer* sprite = getSprite(obj);
    if (sprite == nullptr) return;
    if (!atlas->contains(imagename))
        debugLog("setSpriteImage " + std::string(imagename) + " not in " + atlas->name());
    sprite->setSprite(atlas, imagename);
}

// Leaves the object with this one clip, showing its first frame; starting playback is not done
// here. Null means the object has no sprite to animate.
engine::ClipPlayer* ViewBase::updateSpriteAnimation(engine::GameObject& obj,
                                                    const engine::FrameClip& clip) {
    if (getSprite(obj) == nullptr) return nullptr;
    auto* player = obj.getComponent<engine::ClipPlayer>();
    if (player == nullptr) player = &obj.addComponent<engine::ClipPlayer>();
    // An existing player is reused, so it is stopped and emptied first. The new clip must be added
    // before it is named as the default and shown.
    player->stop();
    player->clearClips();
    player->addClip(clip);
    player->setDefaultClip(clip.name());
    player->showFrame(clip.name(), 0);
    return player;
}

engine::ClipPlayer* ViewBase::updateSpriteAnimation(engine::GameObject& obj,
                                                    std::string_view filename) {
    // Loading comes first, so a missing or broken clip leaves the object's current player and
    // clips untouched.
    std::optional<engine::FrameClip> clip = loadAnimClip(filename);
    if (!clip) return nullptr;
    return updateSpriteAnimation(obj, *clip);
}

// Checks the whole text before building a clip; the first broken rule ends the work with an empty
// result and its reason in error, which may be null.
std::optional<engine::FrameClip> ViewBase::parseAnimClip(
    std::string_view json, const engine::ObjectTemplate::AtlasResolver& atlases,
    std::string* error) {
    auto fail = [error](std::string why) -> std::optional<engine::FrameClip> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    // The limits, 1 MiB of text (1 << 20 bytes) and 8 levels of nesting, stop an oversized file
    // during parsing.
    engine::JsonLimits limits;
    limits.maxBytes = 1u << 20;
    limits.maxDepth = 8;
    std::string why;
    auto doc = engine::parseJson(json, &why, limits);
    if (!doc) return fail("not JSON: " + why);
    if (!doc->is_object()) return fail("a clip is not an object");
    const engine::JsonValue& j = *doc;
    // "format" and "version" may be left out; only a present but different value refuses the clip.
    if (auto f = j.find("format"); f != j.end() && !(f->is_string() && *f == "dalbrix-clip"))
        return fail("\"format\" is not dalbrix-clip");
    if (auto v = j.find("version"); v != j.end() && !(v->is_number_integer() && *v == 1))
        return fail("\"version\" is not 1");
    std::string name;
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string() ||
            n->get_ref<const std::string&>().size() > engine::Atlas::kMaxNameLength)
            return fail("\"name\" is not a name");
        name = n->get<std::string>();
    }
    // "frames" is required but may be an empty list. Its size is checked before any name is
    // copied.
    auto fr = j.find("frames");
    if (fr == j.end() || !fr->is_array() || fr->size() > engine::FrameClip::kMaxFrames)
        return fail("\"frames\" is not a list of at most 4096 names");
    std::vector<std::string> frames;
    for (const auto& f : *fr) {
        if (!f.is_string() ||
            f.get_ref<const std::string&>().size() > engine::Atlas::kMaxNameLength)
            return fail("a frame is not a name");
        frames.push_back(f.get<std::string>());
    }
    engine::WrapMode wrap = engine::WrapMode::Once;
    if (auto w = j.find("wrap"); w != j.end()) {
        // The mode may be a word or its number: 1 for Once, 2 for Loop, 4 for PingPong. A missing
        // "wrap" means Once, any other value is refused.
        if (*w == "Once" || *w == 1)
            wrap = engine::WrapMode::Once;
        else if (*w == "Loop" || *w == 2)
            wrap = engine::WrapMode::Loop;
        else if (*w == "PingPong" || *w == 4)
            wrap = engine::WrapMode::PingPong;
        else
            return fail("\"wrap\" is not Once, Loop or PingPong");
    }
    engine::AtlasPtr atlas;
    if (auto a = j.find("atlas"); a != j.end()) {
        if (!a->is_string()) return fail("\"atlas\" is not a name");
        const std::string& an = a->get_ref<const std::string&>();
        // An atlas that cannot be found is only logged, and the clip is returned with a null
        // atlas. An empty name or an empty resolver skips the lookup.
        if (!an.empty() && atlases) {
            atlas = atlases(an);
            if (!atlas) engine::logWarning("clip " + name + ": atlas " + an + " not found");
        }
    }
    // Keeps two cases apart: an absent key gives an empty optional, a bad value gives -1, which
    // the test below refuses. Values from 0 to 3600 are accepted, so 4000 becomes -1.
    auto num = [&](const char* key) -> std::optional<float> {
        auto it = j.find(key);
        if (it == j.end()) return std::nullopt;
        if (!it->is_number()) return -1.0f;
        const double d = it->get<double>();
        return d >= 0 && d <= 3600 ? static_cast<float>(d) : -1.0f;
    };
    const auto length = num("length");
    const auto fps = num("fps");
    if ((length && *length < 0) || (fps && *fps < 0))
        return fail("\"length\" or \"fps\" is out of range");
    // "fps" wins when both are given; "length" is used only without it.
    if (fps) return engine::FrameClip::withFrameRate(name, std::move(frames), *fps, wrap, atlas);
    if (length) return engine::FrameClip::withLength(name, std::move(frames), *length, wrap, atlas);
    return fail("a clip needs \"length\" or \"fps\"");
}

// A clip present in the pack but broken gives an empty result; the resource tree is asked only
// when the pack is not loaded or lacks the name.
std::optional<engine::FrameClip> ViewBase::loadAnimClip(std::string_view filename) {
    auto resolver = [this](std::string_view atlas) { return loadAtlas(std::string(atlas)); };
    std::string why;
    if (engine::PackPtr pack = loadedPack("basicmap");
        pack != nullptr && pack->has(filename, engine::PackAssetType::Clip)) {
        auto clip =
            parseAnimClip(pack->text(filename, engine::PackAssetType::Clip), resolver, &why);
        if (!clip)
            engine::logWarning("clip " + std::string(filename) + " of pack basicmap: " + why);
        return clip;
    }
    const engine::ResourceTree* tree = resources(runtime());
    if (tree == nullptr) return std::nullopt;
    const std::string path = "ScpriteAniClips/" + std::string(filename);
    // The name with ".json" is tried first, then the bare path. Having neither is a silent miss,
    // while text that fails to parse is logged.
    std::optional<std::string> text = tree->readText(path + ".json");
    if (!text) text = tree->readText(path);
    if (!text) return std::nullopt;
    auto clip = parseAnimClip(*text, resolver, &why);
    if (!clip) engine::logWarning("clip " + path + ": " + why);
    return clip;
}

std::optional<engine::ObjectTemplate> ViewBase::loadTemplate(std::string_view filename) {
    std::string why;
    if (engine::PackPtr pack = loadedPack("basicmap");
        pack != nullptr && pack->has(filename, engine::PackAssetType::Template)) {
        auto tpl = engine::ObjectTemplate::parse(
            pack->text(filename, engine::PackAssetType::Template), &why);
        if (!tpl)
            engine::logWarning("template " + std::string(filename) + " of pack basicmap: " + why);
        return tpl;
    }
    const engine::ResourceTree* tree = resources(runtime());
    if (tree == nullptr) return std::nullopt;
    const std::string path = "Prefeb/" + std::string(filename);
    // The existence test keeps a missing template silent, so the warning below is left for one
    // that is there but cannot be loaded.
    if (!tree->exists(path + ".json") && !tree->exists(path)) return std::nullopt;
    auto tpl = engine::ObjectTemplate::load(*tree, path, &why);
    if (!tpl) engine::logWarning("template " + path + ": " + why);
    return tpl;
}

// Sorts pack names by search priority and drops repeats. Without a party the costume packs come
// first, then the "normal" ones, then the rest: with the word "xms", the names basicmap, p_normal,
// p_xms become p_xms, p_normal, basicmap.
std::vector<std::string> ViewBase::orderPacks(const std::vector<std::string>& names,
                                              const std::optional<std::string>& party) {
    std::vector<std::string> out;
    const std::vector<std::string> words = party ? std::vector<std::string>{} : costumeWords();
    std::size_t costumes = 0;  // the costume packs placed, at the front
    for (const std::string& n : names) {
        if (std::find(out.begin(), out.end(), n) != out.end()) continue;
        if (party) {
            // With a party, a name holding "_" but not "basic" is kept only if it contains the
            // party, and goes to the front. For "xms", the names basicmap, a_xms, b_vday become
            // a_xms, basicmap.
            if (contains(n, "_") && !contains(n, "basic")) {
                if (contains(n, *party)) out.insert(out.begin(), n);
            } else {
                out.push_back(n);
            }
            continue;
        }
        const bool costume = std::any_of(words.begin(), words.end(),
                                         [&](const std::string& w) { return contains(n, w); });
        // "normal" is tested before the costume words, so a name with both counts as normal. It
        // goes in just behind the costume packs placed so far.
        if (contains(n, "normal")) {
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(costumes), n);
        } else if (costume) {
            // Inserting at the counter and then raising it keeps costume packs in their given
            // order and ahead of every normal one.
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(costumes), n);
            ++costumes;
        } else {
            out.push_back(n);
        }
    }
    return out;
}

engine::AtlasPtr ViewBase::loadAtlasByCondis(std::string filename,
                                             const std::optional<std::string>& partyname,
                                             const std::optional<std::string>& picname) {
    return findAtlas(runtime(), std::move(filename), partyname, picname);
}

// No party means the costumes in play, an empty party means "normal", and any other text is used
// as the party word itself.
engine::AtlasPtr ViewBase::findAtlas(engine::Runtime& rt, std::string filename,
                                     const std::optional<std::string>& partyname,
                                     const std::optional<std::string>& picname) {
    // Every "xx" in such a name is replaced, not just the last: "mapxx_Atlas" becomes
    // "maptw_Atlas".
    if (filename.ends_with("xx_Atlas")) filename = replaceAll(std::move(filename), "xx", "tw");
    std::optional<std::string> party;
    if (partyname) party = partyname->empty() ? std::string("normal") : *partyname;

    // Once any pack is loaded in pack mode the packs alone decide, and a miss returns null without
    // asking the resource tree. With an empty pack table the tree is searched even in pack mode.
    if (MySettings::IS_PACK_MODE() && !BasicView::packs.empty()) {
        std::vector<std::string> names;
        names.reserve(BasicView::packs.size());
        for (const auto& [name, pack] : BasicView::packs) names.push_back(name);
        for (const std::string& name : orderPacks(names, party)) {
            if (name == "sound") continue;
            auto it = BasicView::packs.find(name);
            engine::PackPtr pack = it != BasicView::packs.end() ? scenePack(it->second) : nullptr;
            if (!pack) continue;
            engine::AtlasPtr atlas = atlasFromPack(pack, filename);
            if (!atlas) continue;
            // When a picture is asked for, an atlas without it is passed over and the next pack is
            // tried.
            if (!picname || picname->empty() || atlas->contains(*picname)) return atlas;
        }
        return nullptr;
    }

    const engine::ResourceTree* tree = resources(rt);
    if (tree == nullptr) return nullptr;
    std::vector<std::string> folders;
    if (!party) {
        folders = costumeWords();
    } else if (*party != "normal") {
        folders.push_back(*party);
    }
    // For the costume word "xms_" and the file "map" the paths tried are Atlas/0_0xms_/map,
    // Atlas/0_0/map, Atlas/0_00_map/map, Atlas/0_0ani/map and at last Atlas/map.
    for (const char* w : {"", "0_map", "ani"}) folders.emplace_back(w);
    std::vector<std::string> asked;
    for (const std::string& f : folders) {
        // A party word may equal one of the fixed folders; since misses are not kept, asking twice
        // would read the tree twice.
        if (std::find(asked.begin(), asked.end(), f) != asked.end()) continue;
        asked.push_back(f);
        std::string path = "Atlas/0_0";
        path += f;
        path += '/';
        path += filename;
        if (auto atlas = packagedAtlas(*tree, path)) return atlas;
    }
    return packagedAtlas(*tree, "Atlas/" + filename);
}

// "noparty" goes through as an ordinary party word, so costumes in play have no say, and packs
// with "_" in the name drop out unless they contain "basic" or that word.
engine::AtlasPtr ViewBase::loadAtlasOrigin(std::string filename) {
    return loadAtlasByCondis(std::move(filename), std::string("noparty"), std::nullopt);
}

// The empty party is turned into "normal" by findAtlas, which is not the same as passing no party
// at all.
engine::AtlasPtr ViewBase::loadAtlasNormal(std::string filename, const std::string& picname) {
    return loadAtlasByCondis(std::move(filename), std::string(), picname);
}

engine::AtlasPtr ViewBase::loadAtlas(std::string filename) {
    return loadAtlasByCondis(std::move(filename), std::nullopt, std::nullopt);
}

// Dots in the version become underscores: "1.2.3" gives packBase followed by "GP_v1_2_3/".
// packBase is joined as it stands, so it must bring its own closing slash.
std::string ViewBase::getPackURL() {
    (void)kReset;
    return packBase + "GP_v" + replaceAll(GameData::sourceVersionName(), ".", "_") + "/";
}

}  // namespace game
