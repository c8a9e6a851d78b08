// Image lookup (pack choice, the packaged tries in order, the cached miss logged once, gc)
// and the geometry of the drawing members (anchors, mirrored, rotated, sheet cells).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "Textures.h"

namespace shelltest {
namespace {

// A pack that holds a few textures and notes what it was asked for.
class FakePack : public game::ViewPack {
public:
    // std::less<> lets find take the string_view as it comes, without building a std::string for
    // the lookup.
    std::map<std::string, engine::TexturePtr, std::less<>> textures;
    std::vector<std::string> asked;
    engine::TexturePtr texture(std::string_view asset) override {
        // The name is noted before the lookup, so a request the pack can't meet is recorded too.
        // The tests read this list to see whether a pack was consulted at all.
        asked.emplace_back(asset);
        auto it = textures.find(asset);
        // A null answer sends the lookup on to the files, as the first test shows once it has
        // emptied this map.
        return it == textures.end() ? nullptr : it->second;
    }
    engine::AudioClipPtr audioClip(std::string_view) override { return nullptr; }
};

class BasicViewImages : public ShellTest {
protected:
    std::shared_ptr<FakePack> pack(const std::string& name) {
        auto p = std::make_shared<FakePack>();
        // packs is shared by the views, and it holds the same object that is returned here. A test
        // can therefore change the textures or read the requests after the pack is registered.
        BasicView::packs[name] = p;
        return p;
    }
};

TEST_F(BasicViewImages, LookupTriesEveryPlaceInOrder) {
    BasicView::language = game::LANGUAGE_EN;
    const std::vector<std::string> places = {
        "images/0_0xms_/bank/iPhone_en.lproj/btn@2x",
        "images/0_0xms_/bank/iPhone_en.lproj/btn",
        "images/0_0xms_/bank/iPhone.lproj/btn@2x",
        "images/0_0xms_/bank/iPhone.lproj/btn",
        "images/0_0/bank/iPhone.lproj/btn@2x",
        "images/bank/iPhone.lproj/btn@2x",
        "images/iPhone_en.lproj/btn@2x",
        "images/iPhone.lproj/btn@2x",
    };
    // Each file's width is its position in the list plus one, so the width of a loaded texture
    // tells which place answered. The pack's 99 lies outside that range of 1 to 8.
    for (std::size_t i = 0; i < places.size(); ++i) png(places[i], static_cast<int>(i + 1), 1);
    auto costume = pack("ui_xms_");
    costume->textures["btn@2x"] = test::solidTexture("pack:btn@2x", 99, 1);
    auto& v = add<ViewA>();

    auto tex = v.loadImage("btn", "0_0xms_/bank");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 99);  // the costume's pack answers first
    EXPECT_EQ(costume->asked, (std::vector<std::string>{"btn@2x"}));
    // The cache key is the folder and the plain name. Neither the "@2x" ending nor the pack that
    // answered is part of it.
    EXPECT_TRUE(BasicView::guiTextures.contains("0_0xms_/bank/btn"));

    costume->textures.clear();
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(places[i]);
        // The reset has to come before gc. A texture still held here could stay in the cache and
        // answer again with the width of the previous place.
        tex.reset();  // nothing holds the last one: gc lets it go
        BasicView::gc();
        tex = v.loadImage("btn", "0_0xms_/bank");
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->width(), static_cast<int>(i + 1));
        // Removing the file just checked uncovers the next place. In the round with i = 2 the two
        // English costume files are gone, so the third file answers with width 3.
        std::filesystem::remove(res.path() / (places[i] + ".png"));
    }
    tex.reset();
    BasicView::gc();
    // The pack is empty and the eight files are gone, so no place is left to answer.
    EXPECT_EQ(v.loadImage("btn", "0_0xms_/bank"), nullptr);
}

TEST_F(BasicViewImages, PackChosenByFolderAndName) {
    struct Case {
        const char* name;
        const char* folder;
        const char* pack;  // "" for none
    };
    // The part of the folder between "0_0" and the slash picks the costume pack: "0_0xms_/bank"
    // gives "ui_xms_", and plain "0_0/bank" gives "ui". The menu packs go by folder or by name,
    // but the name "menu" with an empty folder asks no pack. Misses are cached by folder and name,
    // so a new row needs a pair that isn't used yet.
    const Case cases[] = {
        {"a", "menu", "uimenu"},
        {"b", "fall", "uimenu"},
        {"menu", "bank", "uimenu"},
        {"menu_player_1_0", "store", "uimenu"},
        {"c", "0_0/bank", "ui"},
        {"d", "0_0snow_/bank", "ui"},
        {"e", "0_0xms_/bank", "ui_xms_"},
        {"f", "0_0pirate_/card_ani", "ui_pirate_"},
        {"g", "bank", ""},
        {"menu", "", ""},
    };
    std::map<std::string, std::shared_ptr<FakePack>> all;
    for (const char* p : {"uimenu", "ui", "ui_xms_", "ui_pirate_"}) all[p] = pack(p);
    auto& v = add<ViewA>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.folder);
        // Requests left from the row before would count as requests of this one.
        for (auto& [n, p] : all) p->asked.clear();
        // The result is dropped because the packs are empty and no files were written. What
        // matters is which pack was asked on the way to the miss.
        v.loadImage(c.name, c.folder);
        // The comparison works both ways: the expected pack must have been asked and the others
        // must not. An empty expected name equals no key, so then no pack may have been asked.
        for (auto& [n, p] : all) EXPECT_EQ(!p->asked.empty(), n == c.pack) << n;
    }
}

TEST_F(BasicViewImages, FolderWithoutCostumeOrSlashAndTheEmptyFolder) {
    png("images/bank/iPhone.lproj/only", 5, 5);
    png("images/iPhone.lproj/root@2x", 6, 6);
    png("images/iPhone.lproj/plain", 7, 7);  // the root tries take only the "@2x" names
    auto& v = add<ViewA>();
    ASSERT_NE(v.loadImage("only", "bank"), nullptr);  // its fourth try, without "@2x"
    EXPECT_EQ(v.loadImage("only", "bank")->width(), 5);
    ASSERT_NE(v.loadImage("root", ""), nullptr);  // the two root tries only
    EXPECT_EQ(v.loadImage("root", "")->width(), 6);
    EXPECT_EQ(v.loadImage("plain", "bank"), nullptr);
    // With an empty folder the key is the bare name, with no slash in front.
    EXPECT_TRUE(BasicView::guiTextures.contains("root"));
    EXPECT_EQ(v.loadImage("", "bank"), nullptr);  // no name: no lookup, no line
    // The miss of "plain" does write a line, but with its name in it. This text, with nothing
    // between "Image" and the colon, could come only from the empty name.
    EXPECT_FALSE(h->log().contains("Image : NOT found."));
}

TEST_F(BasicViewImages, AMissIsCachedAndLoggedOnceUntilGc) {
    auto& v = add<ViewA>();
    // loadImage without a folder argument uses this one, which is why the key below is
    // "bank/ghost".
    v.image_folder = "bank";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(v.loadImage("ghost"), nullptr);
    EXPECT_EQ(logCount("MYLOG BV Image ghost: NOT found."), 1u);
    EXPECT_TRUE(BasicView::guiTextures.contains("bank/ghost"));
    png("images/bank/iPhone.lproj/ghost@2x", 3, 3);
    EXPECT_EQ(v.loadImage("ghost"), nullptr);  // the cached miss still answers
    // gc drops cached misses as well as unused textures, so the file written above is found at the
    // next lookup.
    BasicView::gc();
    EXPECT_NE(v.loadImage("ghost"), nullptr);
    // The texture found just above was never stored in a variable, so this gc can drop it. With
    // the file removed too, the next lookup searches again, misses and writes the second line.
    BasicView::gc();
    std::filesystem::remove(res.path() / "images/bank/iPhone.lproj/ghost@2x.png");
    v.loadImage("ghost");
    EXPECT_EQ(logCount("MYLOG BV Image ghost: NOT found."), 2u);
}

TEST_F(BasicViewImages, UiTexturesAndTheirMissLine) {
    png("UI/00", 2, 2);
    auto& v = add<ViewA>();
    EXPECT_NE(v.uiTex("00"), nullptr);
    EXPECT_EQ(v.uiTex("missing"), nullptr);
    // The repeated miss must not log again, hence the count of one below.
    EXPECT_EQ(v.uiTex("missing"), nullptr);
    EXPECT_EQ(logCount("MYLOG BV Tex missing: NOT found."), 1u);
}

TEST_F(BasicViewImages, LanguageAndCostumeFolders) {
    EXPECT_EQ(BasicView::getImage_forder(1), "iPhone_tw.lproj/");
    EXPECT_EQ(BasicView::getImage_forder(2), "iPhone_en.lproj/");
    EXPECT_EQ(BasicView::getImage_forder(3), "iPhone_cn.lproj/");
    EXPECT_EQ(BasicView::getImage_forder(4), "iPhone_jp.lproj/");
    // Values without a folder of their own, here 5 and 0, get the general one.
    EXPECT_EQ(BasicView::getImage_forder(5), "iPhone.lproj/");
    EXPECT_EQ(BasicView::getImage_forder(0), "iPhone.lproj/");
    // The returned folder already ends with a slash, so the caller appends the rest directly.
    EXPECT_EQ(BasicView::folder("xms_") + "bank", "0_0xms_/bank");
    EXPECT_EQ(BasicView::folder(""), "0_0/");
}

TEST_F(BasicViewImages, AnchorsMoveTheRectByItsAbsoluteWidth) {
    const Rect r{100, 100, 40, 20};
    struct Case {
        TextAnchor a;
        Rect expected;
    };
    // The given point is where the anchor sits, so the rect moves left and up by nothing, half or
    // the whole of its size. MiddleRight goes to x = 100 - 40 = 60 and y = 100 - 20 / 2 = 90.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {100, 100, 40, 20}},  {TextAnchor::UpperCenter, {80, 100, 40, 20}},
        {TextAnchor::UpperRight, {60, 100, 40, 20}},  {TextAnchor::MiddleLeft, {100, 90, 40, 20}},
        {TextAnchor::MiddleCenter, {80, 90, 40, 20}}, {TextAnchor::MiddleRight, {60, 90, 40, 20}},
        {TextAnchor::LowerLeft, {100, 80, 40, 20}},   {TextAnchor::LowerCenter, {80, 80, 40, 20}},
        {TextAnchor::LowerRight, {60, 80, 40, 20}},
    };
    for (const Case& c : cases) EXPECT_EQ(BasicView::getRect(r, c.a), c.expected);
    // A negative width keeps its sign but moves the rect by its absolute value: x = 10 - 40 / 2 =
    // -10.
    EXPECT_EQ(BasicView::getRect(Rect{10, 10, -40, 20}, TextAnchor::MiddleCenter),
              (Rect{-10, 0, -40, 20}));
    // Without a texture the size is 100 x 100 and the anchor isn't applied, so the point stays at
    // (7, 8).
    EXPECT_EQ(BasicView::getRect(7, 8, nullptr, TextAnchor::MiddleCenter), (Rect{7, 8, 100, 100}));
}

TEST_F(BasicViewImages, DrawingMembersPlaceAndCutTheirImages) {
    png("images/iPhone.lproj/flag@2x", 40, 20);
    png("images/iPhone.lproj/sheet@2x", 400, 200);
    // The odd size shows that the pivot is the whole part of the half size. A pivot of (50.5,
    // 25.5) would put the turned corner at (76, -25) instead of (75, -25).
    png("images/iPhone.lproj/wheel@2x", 101, 51);
    Rect plain, mirrored, cell, missing;
    auto& v = add<ViewA>();
    // One pass is drawn per frame, so each frames(1) below runs the next branch. The checks
    // between them must stay in that order, because the record holds the last pass only.
    int pass = 0;
    v.draw = [&](ProbeView& p) {
        ++pass;
        if (pass == 1) plain = p.drawImage(100, 50, "flag", TextAnchor::MiddleCenter);
        if (pass == 2) mirrored = p.drawMirrorImage(100, 50, "flag", 1, TextAnchor::MiddleCenter);
        // Cell 5 in a sheet of 4 columns is column 5 % 4 = 1 and row 5 / 4 = 1. One cell measures
        // 400 / 4 by 200 / 2, so 100 x 100.
        if (pass == 3) cell = p.drawFrameImage(10, 10, "sheet", 5, 4, 2);
        if (pass == 4) p.drawRotatedImage(0, 0, "wheel", 90);
        if (pass == 5) missing = p.drawImage(30, 40, "nothing");
    };
    frames(1);
    EXPECT_EQ(plain, (Rect{80, 40, 40, 20}));
    frames(1);
    EXPECT_EQ(mirrored, (Rect{80, 40, 40, 20}));
    const auto* m = quad("flag@2x");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->corners[0], (Vector2{120, 40}));  // the image's left edge drawn on the right
    EXPECT_EQ(m->corners[1], (Vector2{80, 40}));
    frames(1);
    EXPECT_EQ(cell, (Rect{10, 10, 100, 100}));
    const auto* c = quad("sheet@2x");
    ASSERT_NE(c, nullptr);
    // Column 1, row 1 of 4 x 2: the area (0.25, 0, 0.25, 0.5) with v up, the lower half.
    EXPECT_EQ(c->uv, (engine::DrawUv{0.25f, 0.5f, 0.5f, 1.0f}));
    frames(1);
    const auto* w = quad("wheel@2x");
    ASSERT_NE(w, nullptr);
    // Turned a quarter clockwise about (50, 25): the top-left corner goes to (75, -25).
    EXPECT_NEAR(w->corners[0].x, 75, 1e-3);
    EXPECT_NEAR(w->corners[0].y, -25, 1e-3);
    frames(1);
    // A missing image still returns a rect of 100 x 100 at the point, though nothing is drawn.
    EXPECT_EQ(missing, (Rect{30, 40, 100, 100}));
    EXPECT_TRUE(record().images.empty());
}

TEST_F(BasicViewImages, TintedDrawsRestoreTheTint) {
    png("images/iPhone.lproj/dot@2x", 4, 4);
    Color after;
    auto& v = add<ViewA>();
    v.draw = [&](ProbeView& p) {
        // Grey differs from both white and the red of the draw, so the check can tell a restored
        // tint from one reset to white.
        p.gui().setColor({0.5f, 0.5f, 0.5f, 1});
        p.drawTintImage(0, 0, "dot", Color{1, 0, 0, 1});
        after = p.gui().color();
    };
    frames(1);
    EXPECT_EQ(quad("dot@2x")->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(after, (Color{0.5f, 0.5f, 0.5f, 1}));
}

}  // namespace
}  // namespace shelltest
