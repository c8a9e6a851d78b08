// The scene-object base: the tap rules and the atlas, clip and template lookups.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/assets/GraphicsPack.h"
#include "engine/assets/PackWriter.h"
#include "engine/assets/ResourceTree.h"
#include "engine/assets/Texture.h"
#include "engine/sprite/BoxCollider.h"
#include "engine/sprite/Camera.h"
#include "game/shell/BasicView.h"
#include "game/shell/GraphicsViewPack.h"
#include "game/shell/ViewBase.h"

namespace {

using game::BasicView;
using game::ViewBase;

// Writes each hook call with the name of the object hit, so a test can check which hooks ran, in
// what order and for which object.
class TapProbe : public ViewBase {
    ENGINE_BEHAVIOUR(TapProbe, ViewBase)

public:
    std::vector<std::string> events;
    void touchDown(engine::GameObject& obj) override { events.push_back("down " + obj.name()); }
    void touchUp(engine::GameObject& obj) override { events.push_back("up " + obj.name()); }
};
ENGINE_OPS(TapProbe) {}

// A camera over the design space and a large touch box at the design centre.
struct TapScene {
    test::Harness h;
    TapProbe* probe = nullptr;
    engine::GameObject* target = nullptr;

    // The target stands at the scene's origin in x and y, which is where the design point 480, 320
    // falls. The camera is 10 behind that plane and the target 100 in front of it.
    TapScene() {
        auto& cam = h.rt().scene().createObject("camera");
        cam.localPosition = {0, 0, -10};
        cam.addComponent<engine::Camera>();
        target = &h.rt().scene().createObject("target");
        target->localPosition = {0, 0, 100};
        // The box is wide enough that even the 45-pixel drag below ends over the target, so a
        // missing "up" comes from the drag rule and not from leaving the box.
        ViewBase::addBoxCollision(*target, 0, 0, {300, 300, 0.2f});
        probe = &h.rt().scene().createObject("probe").addComponent<TapProbe>();
    }
    // Plays one press, sideways move and release from the design centre. A frame runs after each
    // step so that the press and the move are seen separately before the release, and three frames
    // follow the release so that the hooks have run when the events are read.
    void gesture(float moveBy) {
        h.press(480, 320);
        h.frames(1);
        h.moveTo(480 + moveBy, 320);
        h.frames(1);
        h.release(480 + moveBy, 320);
        h.frames(3);
    }
};

TEST(ViewBaseTap, ADragOfMoreThanThirtyPixelsCancelsTheTap) {
    struct Case {
        float move;
        std::vector<std::string> events;
    };
    // The limit itself still counts as a tap: 30 gives both hooks and 31 only the first. The move
    // of -45 shows that distance counts and not direction. "down" comes in every case because the
    // press is handled a frame before the move.
    for (const Case& c :
         {Case{0, {"down target", "up target"}}, Case{30, {"down target", "up target"}},
          Case{31, {"down target"}}, Case{-45, {"down target"}}}) {
        // A new scene for each case, so events and the remembered press position don't carry over.
        TapScene s;
        s.gesture(c.move);
        EXPECT_EQ(s.probe->events, c.events) << "moved " << c.move;
    }
}

TEST(ViewBaseTap, NothingHitOrAnInactiveObjectCallsNeitherHook) {
    TapScene s;
    s.h.tap(20, 20);  // outside the box
    s.h.frames(3);
    EXPECT_TRUE(s.probe->events.empty());

    // The tap now lands where the box is, so only the inactive state can keep the hooks from
    // running.
    s.target->setActive(false);
    s.h.tap(480, 320);
    s.h.frames(3);
    EXPECT_TRUE(s.probe->events.empty());
}

TEST(ViewBaseTap, APressWhileAViewButtonIsHeldIsNotSeen) {
    TapScene s;
    s.gesture(0);  // tapPos is now the centre
    s.probe->events.clear();
    // A static flag shared by the views, not a field of the probe, so it has to be set back by
    // hand below.
    BasicView::isPressing = true;
    s.h.press(480, 320);
    s.h.frames(1);
    EXPECT_TRUE(s.probe->events.empty());
    // The flag is the view kit's; once cleared, the release near the old press still taps.
    BasicView::isPressing = false;
    // The held press was ignored, so the release is measured from the first gesture's position:
    // 490 against 480 is 10 pixels, inside the limit of 30. That is why "up" arrives without a
    // "down" before it.
    s.h.release(490, 320);
    s.h.frames(2);
    EXPECT_EQ(s.probe->events, std::vector<std::string>{"up target"});
}

TEST(ViewBaseCoordinates, DesignPointsMapToTheSceneCentre) {
    // Design points count from the top-left corner with y downwards, scene points from the centre
    // with y upwards. So x becomes x - 480 and y becomes 320 - y: 0, 0 gives -480, 320, while z
    // passes through unchanged.
    const engine::Vec3 v = ViewBase::vt3(0, 0, 5);
    EXPECT_EQ(v, (engine::Vec3{-480, 320, 5}));
    EXPECT_EQ(ViewBase::vt3(480, 320, 0), (engine::Vec3{0, 0, 0}));
}

// ---- lookups ----

std::vector<std::uint8_t> png(int w, int h) {
    engine::Image img;
    img.width = w;
    img.height = h;
    // Four bytes for each pixel, all 200, so a 4 by 4 picture takes 64 bytes. The casts come
    // before the product so that it is worked out in size_t.
    img.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 200);
    std::vector<std::uint8_t> out;
    engine::encodePng(img, out);
    return out;
}

// Builds the JSON by joining strings without escaping, so neither name may hold a quote or a
// backslash. The one element is the top-left 2 by 2 of a 4 by 4 sheet.
std::string atlasTable(const std::string& name, const std::string& element) {
    return R"({"format":"dalbrix-atlas","version":1,"name":")" + name +
           R"(","width":4,"height":4,"elements":[{"name":")" + element +
           R"(","x":0,"y":0,"w":2,"h":2}]})";
}

// A pack holding one atlas `atlas` with the element `element`.
void addPack(const std::string& pack, const std::string& atlas, const std::string& element) {
    // The asserts in this helper only leave the helper. The calling test goes on, so a failed
    // build shows first as an assert here and then as failed lookups in the test.
    engine::PackWriter w(pack);
    // The name inside the table is "pack/atlas" while the atlas is filed under its plain name. A
    // test can therefore read from the result which pack it came from.
    ASSERT_TRUE(w.addAtlas(atlas, png(4, 4), atlasTable(pack + "/" + atlas, element))) << w.error();
    // Only this pack also gets a clip and a template, which the clip and template test looks up.
    if (pack == "basicmap") {
        ASSERT_TRUE(w.addClip("walk0", R"({"format":"dalbrix-clip","version":1,"name":"walk0",
            "frames":["a@2x","b@2x"],"length":0.5,"wrap":"Loop"})"));
        ASSERT_TRUE(
            w.addTemplate("marker", R"({"format":"dalbrix-template","version":1,"name":"marker",
            "root":{"name":"marker"}})"));
    }
    auto bytes = w.build();
    ASSERT_TRUE(bytes);
    auto p = engine::GraphicsPack::open(*bytes);
    ASSERT_TRUE(p);
    // Assigning by key replaces a pack already held under that name, which is how a test plays a
    // second download.
    BasicView::packs[pack] = std::make_shared<game::GraphicsViewPack>(p);
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    // The folders are made first because an output stream does not create them.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a lookup reads it.
    std::ofstream(file, std::ios::binary) << text;
}

// Writes an atlas table and its picture side by side. The tag becomes the atlas's name, so a test
// can tell which folder answered when several hold the same file name.
void writeAtlas(const std::filesystem::path& root, const std::string& path,
                const std::string& tag) {
    const std::filesystem::path json = root / (path + ".json");
    // The table names its picture without a folder: for "Atlas/y_Atlas" the leaf is "y_Atlas" and
    // the image "y_Atlas.png".
    const std::string leaf = json.stem().string();
    writeFile(
        json,
        R"({"format":"dalbrix-atlas","version":1,"name":")" + tag + R"(","image":")" + leaf +
            R"(.png","width":4,"height":4,"elements":[{"name":"a@2x","x":0,"y":0,"w":2,"h":2}]})");
    const auto bytes = png(4, 4);
    // Has to follow writeFile, which creates the folder that this stream needs.
    std::ofstream(root / (path + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

struct LookupScene {
    // Declared before the harness, so it is destroyed after it and the folder stays for as long as
    // the harness may read from it.
    test::TempDir res;
    std::unique_ptr<test::Harness> h;
    ViewBase* base = nullptr;

    LookupScene() {
        test::HarnessOptions o;
        // The folder must be in the options before the harness is built, which is why the harness
        // is held by pointer and made in the constructor body.
        o.resourceDir = res.path();
        h = std::make_unique<test::Harness>(o);
        base = &h->rt().scene().createObject("base").addComponent<ViewBase>();
    }
    // Turns a failed lookup into "none", so that found and missing results can be compared in the
    // same way.
    std::string found(const engine::AtlasPtr& a) { return a ? a->name() : "none"; }
};

TEST(ViewBaseLookup, TheNormalVariantSkipsCostumePacksAndNeedsThePicture) {
    LookupScene s;
    addPack("map_normal", "map_road_Atlas", "other@2x");
    addPack("suit_normal", "map_road_Atlas", "pic@2x");
    addPack("suit_xms_", "map_road_Atlas", "pic@2x");
    addPack("map_basic", "map_road_Atlas", "pic@2x");
    // Three packs hold the atlas with this picture. suit_xms_ is left out as a costume pack,
    // map_normal has the atlas without the picture, and suit_normal comes before map_basic.
    EXPECT_EQ(s.found(s.base->loadAtlasNormal("map_road_Atlas", "pic@2x")),
              "suit_normal/map_road_Atlas");
    // suit_normal is asked first and has an atlas of that name, but without the picture, so the
    // search goes on to map_normal.
    EXPECT_EQ(s.found(s.base->loadAtlasNormal("map_road_Atlas", "other@2x")),
              "map_normal/map_road_Atlas");
    EXPECT_EQ(s.found(s.base->loadAtlasNormal("map_road_Atlas", "missing@2x")), "none");
}

TEST(ViewBaseLookup, AtlasesAreSharedUntilTheirPackIsReplaced) {
    LookupScene s;
    addPack("map_normal", "map_road_Atlas", "a@2x");
    const engine::AtlasPtr first = s.base->loadAtlas("map_road_Atlas");
    ASSERT_TRUE(first);
    // Compares pointers, so an equal atlas loaded a second time would fail.
    EXPECT_EQ(s.base->loadAtlas("map_road_Atlas"), first);
    addPack("map_normal", "map_road_Atlas", "b@2x");  // a new download of the same pack
    const engine::AtlasPtr second = s.base->loadAtlas("map_road_Atlas");
    ASSERT_TRUE(second);
    // The new pack's atlas has the same name as the old one, so the element tells them apart: a
    // result kept from the first pack would only hold "a@2x".
    EXPECT_TRUE(second->contains("b@2x"));
}

TEST(ViewBaseLookup, PackOrderPutsCostumesThenNormalsThenTheRest) {
    const std::vector<std::string> names{"basicmap",  "map_normal", "suit_normal",
                                         "suit_xms_", "ui",         "ui_ny_"};
    // Without a variant every pack stays in. The costume packs keep their given order, suit_normal
    // moves ahead of map_normal, and the packs without a variant come last.
    EXPECT_EQ(ViewBase::orderPacks(names, std::nullopt),
              (std::vector<std::string>{"suit_xms_", "ui_ny_", "suit_normal", "map_normal",
                                        "basicmap", "ui"}));
    // "normal" drops the costume packs, and "noparty" below drops the normal packs too. The order
    // of those that remain does not change.
    EXPECT_EQ(ViewBase::orderPacks(names, std::string("normal")),
              (std::vector<std::string>{"suit_normal", "map_normal", "basicmap", "ui"}));
    EXPECT_EQ(ViewBase::orderPacks(names, std::string("noparty")),
              (std::vector<std::string>{"basicmap", "ui"}));
}

TEST(ViewBaseLookup, InPackModeAnAtlasMissingFromThePacksIsNotLookedForInTheFiles) {
    LookupScene s;
    writeAtlas(s.res.path(), "Atlas/map_npc_Atlas", "packaged");
    // One pack of any content is enough for pack mode, even though it does not hold the atlas
    // asked for.
    addPack("map_normal", "map_road_Atlas", "a@2x");
    EXPECT_EQ(s.found(s.base->loadAtlas("map_npc_Atlas")), "none");
    // With no packs left the files are asked again. The second lookup also shows that the earlier
    // miss was not remembered.
    BasicView::packs.clear();
    EXPECT_EQ(s.found(s.base->loadAtlas("map_npc_Atlas")), "packaged");
}

TEST(ViewBaseLookup, PackagedFoldersAreAskedCostumesFirstThenPlainThenRoot) {
    LookupScene s;
    writeAtlas(s.res.path(), "Atlas/0_0ani/x_Atlas", "ani");
    writeAtlas(s.res.path(), "Atlas/0_0/x_Atlas", "plain");
    writeAtlas(s.res.path(), "Atlas/0_0xms_/x_Atlas", "xms");
    writeAtlas(s.res.path(), "Atlas/y_Atlas", "root");
    writeAtlas(s.res.path(), "Atlas/0_0/map_tw_Atlas", "tw");
    // Three folders hold this atlas. The "xms_" one wins over both the plain folder and the "ani"
    // one.
    EXPECT_EQ(s.found(s.base->loadAtlas("x_Atlas")), "xms");
    // The normal variant passes over both folders with a suffix, which leaves "0_0".
    EXPECT_EQ(s.found(s.base->loadAtlasNormal("x_Atlas", "")), "plain");
    EXPECT_EQ(s.found(s.base->loadAtlas("y_Atlas")), "root");
    EXPECT_EQ(s.found(s.base->loadAtlas("map_xx_Atlas")), "tw");  // "xx" reads "tw"
}

TEST(ViewBaseLookup, ClipsAndTemplatesComeFromBasicmapElseThePackagedFolders) {
    LookupScene s;
    writeFile(s.res.path() / "ScpriteAniClips/dice0.json",
              R"({"format":"dalbrix-clip","version":1,"name":"dice0","frames":["d@2x"],"fps":10})");
    writeFile(s.res.path() / "Prefeb/ufo.json",
              R"({"format":"dalbrix-template","version":1,"name":"ufo","root":{"name":"ufo"}})");
    // "frames" is a text here where the valid clip has a list. The load must give an empty result.
    writeFile(s.res.path() / "ScpriteAniClips/broken.json", R"({"frames":"no"})");
    EXPECT_TRUE(s.base->loadAnimClip("dice0"));
    EXPECT_TRUE(s.base->loadTemplate("ufo"));
    EXPECT_FALSE(s.base->loadAnimClip("broken"));

    addPack("basicmap", "Char_Atlas", "a@2x");
    auto walk = s.base->loadAnimClip("walk0");
    ASSERT_TRUE(walk);
    // The packed clip lists "a@2x" and "b@2x", so two frames and the Loop mode show that its own
    // table was read.
    EXPECT_EQ(walk->frames().size(), 2u);
    EXPECT_EQ(walk->wrapMode(), engine::WrapMode::Loop);
    EXPECT_TRUE(s.base->loadTemplate("marker"));
    EXPECT_TRUE(s.base->loadTemplate("ufo"));  // not in the pack: the packaged file
    EXPECT_FALSE(s.base->loadAnimClip("none"));
}

TEST(ViewBaseBuilders, CreateSpriteAppendsTheHiResSuffixOnce) {
    LookupScene s;
    // The element covers 4 by 2 on the sheet but stands for a 6 by 4 picture with its empty border
    // trimmed off. The collider checks below depend on that difference.
    auto atlas = std::make_shared<engine::Atlas>(
        "t", 8, 8, std::vector<engine::AtlasElement>{{"a@2x", 0, 0, 4, 2, 6, 4, 1, 1}});
    auto* one = s.base->createTouchSprite("a", "one", atlas, engine::Anchor::TopLeft);
    auto* two = s.base->createSprite("a@2x", "two", atlas, engine::Anchor::MiddleCenter);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->elementName(), "a@2x");
    EXPECT_EQ(two->elementName(), "a@2x");
    // Without an atlas no sprite is made and the caller gets null, so callers have to check.
    EXPECT_EQ(s.base->createSprite("a", "three", nullptr, engine::Anchor::TopLeft), nullptr);
    auto* box = one->gameObject().getComponent<engine::BoxCollider>();
    ASSERT_TRUE(box);
    // Half of 6 to the right and half of 4 downwards, which is negative because y points up. The
    // trimmed 4 by 2 would give 2 and -1.
    EXPECT_FLOAT_EQ(box->center.x, 3);  // untrimmed 6 x 4, top-left anchor
    EXPECT_FLOAT_EQ(box->center.y, -2);
    // The touch box is 0.8 of the untrimmed width, 4.8 here.
    EXPECT_FLOAT_EQ(box->size.x, 6 * 0.8f);
}

TEST(ViewBaseLookup, PackUrlEndsInTheDataVersionFolder) {
    test::Harness h;
    // The base already ends in a slash. The lookup adds only the version folder with its own
    // closing slash.
    ViewBase::packBase = "https://packs.example/";
    EXPECT_EQ(ViewBase::getPackURL(), "https://packs.example/GP_v7_0/");
}

}  // namespace
