/*
 * Checks that a JSON template is parsed once and then instantiated into a tree of game objects
 * with sprites, clips, colliders, text and custom components. Parsing reports a refusal through an
 * error string; instantiating asks a resolver for atlases by name and finds custom classes
 * registered with the runtime. The custom classes here record at wake what they could already see,
 * which exposes the order in which the tree is built. The remaining tests cover a missing atlas,
 * malformed input, excessive nesting and unknown keys.
 */
#include <gtest/gtest.h>

#include "SpriteFixture.h"
#include "engine/sprite/BoxCollider.h"
#include "engine/sprite/ClipPlayer.h"
#include "engine/sprite/ExactKind.h"
#include "engine/sprite/ObjectTemplate.h"
#include "engine/sprite/SoftClip.h"
#include "engine/sprite/SpriteBorder.h"
#include "engine/sprite/SpriteText.h"

using engine::ObjectTemplate;
using test::element;
using test::makeAtlas;

namespace {

// A custom component of the kind the board's bomb is: a sprite class of its own, wired at
// wake to its child's count text, which must exist by then.
class FuseSprite : public engine::SpriteRenderer {
    ENGINE_BEHAVIOUR(FuseSprite, engine::SpriteRenderer)
    engine::SpriteText* count = nullptr;
    // Set once at wake, so it tells whether the clip player existed at that moment, not whether it
    // exists now.
    bool sawClips = false;

protected:
    void onAwake() override {
        // If the child is not there yet, count stays null for good, since nothing looks again
        // later; the test relies on this to detect a wrong build order.
        if (auto* c = gameObject().findChild("count"))
            count = c->getComponent<engine::SpriteText>();
        sawClips = gameObject().getComponent<engine::ClipPlayer>() != nullptr;
    }
};
ENGINE_OPS(FuseSprite) {}

class Ticker : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Ticker, engine::Behaviour)
    engine::SpriteRenderer* sprite = nullptr;

protected:
    // Looks the sprite up by its base type, so it also finds a FuseSprite. It would keep null if
    // the listed components woke before the sprite was made.
    void onAwake() override { sprite = gameObject().getComponent<engine::SpriteRenderer>(); }
};
ENGINE_OPS(Ticker) {}

// Mixes the accepted spellings on purpose: wrap and anchor as a name or a number, clip timing as
// length or fps, positions of two or three numbers, and a collider that is fitted or given
// outright. The names here must match the atlas elements and registered classes in TemplateScene.
const char* kBomb = R"({
  "format": "dalbrix-template", "version": 1, "name": "bomb",
  "root": {
    "name": "bomb", "position": [300, 200, 9], "scale": [1, 1, 1],
    "sprite": {"atlas": "map_npc_Atlas", "element": "bomb_1@2x", "anchor": "BottomCenter", "class": "FuseSprite"},
    "collider": {"fit": true},
    "clips": [
      {"name": "bomb", "frames": ["bomb_1@2x", "bomb_2@2x"], "length": 0.5, "wrap": "Loop"},
      {"name": "bomb_boom", "frames": ["boom_1@2x", "boom_2@2x"], "fps": 10, "wrap": 1, "atlas": "card_ani_Atlas"}],
    "defaultClip": "bomb",
    "components": ["Ticker"],
    "children": [
      {"name": "count", "position": [0, 12, -0.01],
       "text": {"atlas": "num_Atlas", "prefix": "num_", "text": "3", "spacing": -4, "color": [1, 0, 0]}},
      {"name": "frame", "active": false, "position": [1, 2],
       "sprite": {"atlas": "map_npc_Atlas", "element": "box@2x", "anchor": 0, "size": [120, 60], "border": [4, 4, 4, 4]},
       "collider": {"center": [1, 2, 3], "size": [4, 5, 6]},
       "children": [{"name": "mask", "clipRect": {"size": [100, 40]}}]}]}})";

struct TemplateScene {
    test::SpriteScene s;
    engine::AtlasPtr npc =
        makeAtlas({element("bomb_1@2x", 0, 0, 40, 50), element("bomb_2@2x", 40, 0, 40, 50),
                   element("box@2x", 80, 0, 30, 30)},
                  256, 256, "map_npc_Atlas");
    engine::AtlasPtr card =
        makeAtlas({element("boom_1@2x", 0, 0, 64, 64), element("boom_2@2x", 64, 0, 64, 64)}, 128,
                  64, "card_ani_Atlas");
    engine::AtlasPtr num = makeAtlas({element("num_3@2x", 0, 0, 20, 30)}, 64, 64, "num_Atlas");
    int resolves = 0;  // atlas look-ups asked of the resolver
    // The lambda captures this to reach the atlases and the counter, so a TemplateScene must stay
    // where it was built: a copied resolver would still point at the first scene. Unknown names
    // give null, which the missing atlas test depends on.
    ObjectTemplate::AtlasResolver resolver = [this](std::string_view n) -> engine::AtlasPtr {
        ++resolves;
        if (n == "map_npc_Atlas") return npc;
        if (n == "card_ani_Atlas") return card;
        if (n == "num_Atlas") return num;
        return nullptr;
    };
    TemplateScene() {
        // The template names these classes as text, so they are registered before any instantiate
        // call.
        s.h.rt().classes().add<FuseSprite>();
        s.h.rt().classes().add<Ticker>();
    }
};

}  // namespace

TEST(ObjectTemplate, InstantiatesTheTreeWithItsCustomComponents) {
    TemplateScene t;
    std::string err;
    auto tpl = ObjectTemplate::parse(kBomb, &err);
    ASSERT_TRUE(tpl) << err;
    EXPECT_EQ(tpl->name(), "bomb");

    auto& parent = t.s.h.rt().scene().createObject("scrollview");
    engine::GameObject& root = tpl->instantiate(t.s.h.rt(), t.resolver, &parent);
    EXPECT_EQ(root.name(), "bomb");
    EXPECT_EQ(root.parent(), &parent);
    // The template's own root position [300, 200, 9] is not applied; the caller places the root.
    // Children do keep their positions, as checked below.
    EXPECT_EQ(root.localPosition, (engine::Vec3{0, 0, 0}));  // at the origin
    // One look-up per atlas named: the two sprites, the text and the clip with its own.
    EXPECT_EQ(t.resolves, 4);

    // The sprite is made by its class, after the children and the clips exist.
    auto* fuse = engine::getExactComponent<FuseSprite>(root);
    ASSERT_NE(fuse, nullptr);
    // The named class takes the place of the plain sprite; a second renderer beside it would draw
    // the picture twice.
    EXPECT_EQ(engine::getExactComponent<engine::SpriteRenderer>(root), nullptr);
    EXPECT_EQ(fuse->elementName(), "bomb_1@2x");
    EXPECT_EQ(fuse->atlas(), t.npc);
    EXPECT_EQ(fuse->anchor(), engine::Anchor::BottomCenter);
    ASSERT_NE(fuse->count, nullptr);
    EXPECT_EQ(fuse->count->text(), "3");
    EXPECT_TRUE(fuse->sawClips);
    auto* ticker = root.getComponent<Ticker>();
    ASSERT_NE(ticker, nullptr);
    // The base type lookup made at wake gave the same FuseSprite, so the sprite was in place
    // before Ticker woke.
    EXPECT_EQ(ticker->sprite, fuse);

    auto* box = root.getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->size.x, 32);  // 0.8 of the 40 x 50 picture
    EXPECT_FLOAT_EQ(box->size.y, 40);

    auto* clips = root.getComponent<engine::ClipPlayer>();
    ASSERT_NE(clips, nullptr);
    EXPECT_EQ(clips->defaultClip()->name(), "bomb");
    EXPECT_FLOAT_EQ(clips->length(), 0.5f);
    ASSERT_TRUE(clips->hasClip("bomb_boom"));
    // Two frames at 10 a second last 2 / 10 = 0.2 s.
    EXPECT_FLOAT_EQ(clips->findClip("bomb_boom")->length(), 0.2f);
    EXPECT_EQ(clips->findClip("bomb_boom")->atlas(), t.card);
    EXPECT_EQ(clips->findClip("bomb_boom")->wrapMode(), engine::WrapMode::Once);
    // With no name given the default clip plays. Its 2 frames share 0.5 s, or 30 game frames, so
    // the second picture begins after 15.
    clips->play();
    t.s.h.frames(15);
    EXPECT_EQ(fuse->elementName(), "bomb_2@2x");

    engine::GameObject* count = root.findChild("count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->localPosition, (engine::Vec3{0, 12, -0.01f}));
    auto* text = count->getComponent<engine::SpriteText>();
    EXPECT_FLOAT_EQ(text->spacing(), -4);
    // A colour of three numbers gets an alpha of 1.
    EXPECT_EQ(text->color(), (engine::SpriteColor{1, 0, 0, 1}));

    engine::GameObject* frame = root.findChild("frame");
    ASSERT_NE(frame, nullptr);
    // Being inactive does not stop the object from being built: its components and its child are
    // complete and are checked below.
    EXPECT_FALSE(frame->activeSelf());
    EXPECT_EQ(frame->localPosition, (engine::Vec3{1, 2, 0}));
    // A size and a border in the sprite entry give a SpriteBorder rather than a plain
    // SpriteRenderer.
    auto* border = engine::getExactComponent<engine::SpriteBorder>(*frame);
    ASSERT_NE(border, nullptr);
    EXPECT_FLOAT_EQ(border->width(), 120);
    EXPECT_FLOAT_EQ(border->borderTop(), 4);
    // The template gives this anchor as the number 0.
    EXPECT_EQ(border->anchor(), engine::Anchor::TopLeft);
    EXPECT_EQ(frame->getComponent<engine::BoxCollider>()->size, (engine::Vec3{4, 5, 6}));
    auto* mask = frame->findChild("mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_FLOAT_EQ(mask->getComponent<engine::SoftClip>()->height(), 40);

    // A second instance is independent of the first.
    engine::GameObject& again = tpl->instantiate(t.s.h.rt(), t.resolver);
    EXPECT_NE(&again, &root);
    EXPECT_EQ(again.parent(), nullptr);
}

TEST(ObjectTemplate, MissingAtlasesAreLoggedAndLeaveEmptySprites) {
    TemplateScene t;
    auto tpl = ObjectTemplate::parse(R"({"format": "dalbrix-template", "version": 1,
      "root": {"name": "ufo", "sprite": {"atlas": "gone_Atlas", "element": "ufo@2x"}}})");
    ASSERT_TRUE(tpl);
    EXPECT_EQ(tpl->name(), "ufo");  // the root's name when the template has none
    engine::GameObject& root = tpl->instantiate(t.s.h.rt(), t.resolver);
    auto* sp = root.getComponent<engine::SpriteRenderer>();
    ASSERT_NE(sp, nullptr);
    // The sprite component is still made and keeps the element name it was asked for, so the gap
    // can be traced from the object as well as from the log.
    EXPECT_EQ(sp->element(), nullptr);
    EXPECT_EQ(sp->elementName(), "ufo@2x");
    EXPECT_TRUE(t.s.h.log().contains("atlas gone_Atlas not found"));
}

TEST(ObjectTemplate, RefusesBadTemplatesWithAReason) {
    struct Case {
        const char* json;
        // Text that must occur somewhere in the error, so the rest of the message can be reworded
        // freely.
        const char* reason;
    };
    const Case cases[] = {
        {R"({"format": "dalbrix-atlas", "version": 1, "root": {"name": "a"}})", "format"},
        {R"({"format": "dalbrix-template", "version": 7, "root": {"name": "a"}})", "version"},
        {R"({"format": "dalbrix-template", "version": 1})", "root"},
        {R"({"format": "dalbrix-template", "version": 1, "root": {"position": [0, 0]}})", "name"},
        {R"({"format": "dalbrix-template", "version": 1, "root": {"name": "a", "position": [0]}})",
         "position"},
        {R"({"format": "dalbrix-template", "version": 1, "root": {"name": "a", "position": ["x", 0, 0]}})",
         "not a number"},
        {R"({"format": "dalbrix-template", "version": 1, "root": {"name": "a", "defaultClip": "walk"}})",
         "names no clip"},
        {R"({"format": "dalbrix-template", "version": 1, "root": {"name": "a",
             "clips": [{"name": "walk", "frames": ["a"]}]}})",
         "\"length\" or \"fps\""},
        {R"({"format": "dalbrix-template", "version": 1, "root": {"name": "a",
             "clips": [{"name": "walk", "frames": [], "length": 1}]}})",
         "frames"},
        {R"({"format": "dalbrix-template", "version": 1, "root": {"name": "a",
             "clips": [{"name": "walk", "frames": ["a"], "length": 1, "wrap": "Bounce"}]}})",
         "wrap"},
        {R"({"format": "dalbrix-template", "version": 1, "root": {"name": "a",
             "sprite": {"element": "a", "anchor": "Centre"}}})",
         "anchor"},
        {R"({"format": "dalbrix-template", "version": 1, "root": {"name": "a", "collider": {"fit": true}}})",
         "needs a sprite"},
        {R"({"format": "dalbrix-template", "version": 1, "root": {"name": "a", "children": [{"name": 5}]}})",
         "name"},
    };
    for (const Case& c : cases) {
        // A fresh string per case, so that a reason left by an earlier case cannot satisfy this
        // one.
        std::string err;
        EXPECT_FALSE(ObjectTemplate::parse(c.json, &err)) << c.json;
        EXPECT_NE(err.find(c.reason), std::string::npos)
            << "error \"" << err << "\" for " << c.json;
    }
}

TEST(ObjectTemplate, BoundsTheTreeDepthAndWarnsOfUnknownKeys) {
    // The parser is given no runtime, yet its warning is read from this harness's log, so the
    // harness is made before parsing.
    test::Harness h;
    std::string deep = R"({"name": "leaf"})";
    // Wraps the leaf 30 times, which nests 31 objects; the bomb above, with 3 levels, is accepted.
    for (int i = 0; i < 30; ++i) deep = R"({"name": "n", "children": [)" + deep + "]}";
    std::string err;
    EXPECT_FALSE(ObjectTemplate::parse(
        R"({"format": "dalbrix-template", "version": 1, "root": )" + deep + "}", &err));
    EXPECT_FALSE(err.empty());

    auto tpl = ObjectTemplate::parse(R"({"format": "dalbrix-template", "version": 1,
      "root": {"name": "a", "colour": [1, 1, 1]}})");
    // An unknown key is only a warning, unlike the faults in the cases above, so the template
    // still parses.
    EXPECT_TRUE(tpl);
    EXPECT_TRUE(h.log().contains("unknown key \"colour\""));
}
