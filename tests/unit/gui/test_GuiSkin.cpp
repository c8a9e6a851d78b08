/*
 * Checks how skin JSON becomes a GuiSkin: the built-in defaults, attribute parsing, tolerance of
 * bad values, refusal of unusable text and loading from disk. The parsing tests pass text and a
 * FakeLoader callback to GuiSkin::parse, then inspect the returned optional along with the error
 * string, the warnings or the load count. A wrong value inside a well-formed skin costs only a
 * warning, while malformed or oversized text yields no skin at all. The last test takes the path
 * through GuiSkin::load, with real files in a temporary directory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "Harness.h"
#include "Textures.h"
#include "engine/gui/GuiSkin.h"

using engine::GuiSkin;
using engine::TextAnchor;

namespace {

// Serves textures from a table and counts the loads.
struct FakeLoader {
    std::map<std::string, engine::TexturePtr> table;
    int loads = 0;
    // The returned callable captures this, so the FakeLoader must outlive it and stay at the same
    // address. A path absent from the table gives nullptr but still counts as a load.
    GuiSkin::TextureLoader fn() {
        return [this](std::string_view p) -> engine::TexturePtr {
            ++loads;
            auto it = table.find(std::string(p));
            return it == table.end() ? nullptr : it->second;
        };
    }
};

}  // namespace

TEST(GuiSkin, BuiltInDefaults) {
    const GuiSkin s = GuiSkin::builtIn();
    EXPECT_TRUE(s.label.wordWrap);
    EXPECT_EQ(s.label.clipping, engine::TextClipping::Overflow);
    EXPECT_EQ(s.label.textColor, engine::GuiColor::white());
    EXPECT_EQ(s.label.effectiveFontSize(), engine::GuiStyle::kDefaultFontSize);
    EXPECT_EQ(s.button.alignment, TextAnchor::MiddleCenter);
    EXPECT_LT(s.toggle.fontSize, s.label.effectiveFontSize());  // the smaller look
    EXPECT_EQ(s.textField.clipping, engine::TextClipping::Clip);
    // A null background is the built-in state, so a skin that names no texture leaves it null.
    EXPECT_EQ(s.horizontalSliderThumb.background, nullptr);
}

TEST(GuiSkin, ParsesEveryAttributeAndKeepsDefaultsOfTheRest) {
    FakeLoader loader;
    // The table key must equal the JSON path exactly, since the lookup is by whole string.
    loader.table["UI/thumb.png"] = test::solidTexture("UI/thumb.png", 40, 30);
    std::vector<std::string> warnings;
    std::string error;
    const auto skin = GuiSkin::parse(R"({
        "label": {"textColor": "#FF8000", "alignment": "middleCenter", "fontSize": 30, "wordWrap": false,
                  "clipping": "Clip", "richText": false, "padding": [1, 2, 3, 4]},
        "toggle": {"textColor": [0.5, 0.25, 0, 0.5], "fixedWidth": 12.5, "fixedHeight": 7},
        "horizontalSliderThumb": {"background": "UI/thumb.png", "fixedWidth": 40, "fixedHeight": 30},
        "horizontalSlider": {"background": "UI/thumb.png", "padding": 2}
    })",
                                     loader.fn(), &error, &warnings);
    ASSERT_TRUE(skin.has_value()) << error;
    EXPECT_TRUE(warnings.empty());
    // The hex pair 80 is 128, so green is 128/255, about 0.502, and not exactly 0.5.
    EXPECT_NEAR(skin->label.textColor.g, 128.f / 255.f, 1e-6);
    EXPECT_EQ(skin->label.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(skin->label.fontSize, 30);
    EXPECT_FALSE(skin->label.wordWrap);
    EXPECT_EQ(skin->label.clipping, engine::TextClipping::Clip);
    EXPECT_EQ(skin->label.padding, (engine::GuiPadding{1, 2, 3, 4}));
    EXPECT_EQ(skin->toggle.textColor, (engine::GuiColor{0.5f, 0.25f, 0, 0.5f}));
    EXPECT_FLOAT_EQ(skin->toggle.fixedWidth, 12.5f);
    EXPECT_EQ(skin->toggle.alignment, TextAnchor::MiddleCenter);  // untouched: the built-in value
    ASSERT_NE(skin->horizontalSliderThumb.background, nullptr);
    EXPECT_EQ(skin->horizontalSliderThumb.background->width(), 40);
    // Two styles name the same path and must share one texture object, which the load count below
    // confirms.
    EXPECT_EQ(skin->horizontalSlider.background, skin->horizontalSliderThumb.background);
    EXPECT_EQ(loader.loads, 1);  // one load per path
    // A single number sets all four sides, so 2 becomes {2, 2, 2, 2}; the label's array gives each
    // side its own value.
    EXPECT_EQ(skin->horizontalSlider.padding, (engine::GuiPadding{2, 2, 2, 2}));
    EXPECT_TRUE(skin->button.background == nullptr);
}

TEST(GuiSkin, BadValuesAndUnknownNamesWarnAndAreSkipped) {
    FakeLoader loader;
    std::vector<std::string> warnings;
    // The capture has to exist before the parse, because the warnings are logged while it runs.
    engine::LogCapture log;
    const auto skin = GuiSkin::parse(R"({
        "label": {"fontSize": -3, "alignment": "Sideways", "textColor": "#12", "bold": true,
                  "wordWrap": "yes", "padding": [1, 2], "fixedWidth": 1e30},
        "checkbox": {},
        "button": 7,
        "toggle": {"background": "UI/missing.png"}
    })",
                                     loader.fn(), nullptr, &warnings);
    // None of these mistakes fails the parse, and a null error pointer is accepted.
    ASSERT_TRUE(skin.has_value());
    const GuiSkin def = GuiSkin::builtIn();
    EXPECT_EQ(skin->label.fontSize, def.label.fontSize);
    EXPECT_EQ(skin->label.alignment, def.label.alignment);
    EXPECT_EQ(skin->label.wordWrap, def.label.wordWrap);
    // The number 1e30 is valid JSON but is rejected as a width, so the field stays 0 instead of
    // being clamped to some limit.
    EXPECT_EQ(skin->label.fixedWidth, 0);
    EXPECT_EQ(skin->toggle.background, nullptr);
    // Seven warnings come from the label (six bad values and the unknown "bold"), then one each
    // from "checkbox", "button" and the missing texture: 7 + 3 = 10.
    EXPECT_EQ(warnings.size(), 10u);
    // Searches for a fragment in the whole list, so the checks below depend on neither the order
    // nor the full wording of the warnings.
    auto has = [&](const std::string& part) {
        for (const auto& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("unknown attribute \"label.bold\""));
    EXPECT_TRUE(has("unknown style \"checkbox\""));
    EXPECT_TRUE(has("style \"button\" is not an object"));
    EXPECT_TRUE(has("\"UI/missing.png\" not found"));
    EXPECT_TRUE(has("bad value of \"label.fontSize\""));
    EXPECT_TRUE(log.contains("unknown style \"checkbox\""));  // also in the log
}

TEST(GuiSkin, RefusesMalformedAndOversizedText) {
    FakeLoader loader;
    std::string error;
    EXPECT_FALSE(GuiSkin::parse("{\"label\": ", loader.fn(), &error).has_value());
    EXPECT_NE(error.find("GUI skin"), std::string::npos);
    EXPECT_FALSE(GuiSkin::parse("[1, 2]", loader.fn(), &error).has_value());
    EXPECT_NE(error.find("not an object"), std::string::npos);
    // The padding spaces are legal JSON whitespace after the number, so the text is well formed
    // and only its length, just above kMaxBytes, can cause the refusal.
    const std::string huge =
        "{\"label\": {\"fontSize\": 1" + std::string(GuiSkin::kMaxBytes, ' ') + "}}";
    EXPECT_FALSE(GuiSkin::parse(huge, loader.fn(), &error).has_value());
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    EXPECT_FALSE(GuiSkin::parse(deep, loader.fn(), &error).has_value());
}

TEST(GuiSkin, LoadsFromAResourceTreeWithItsTextures) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "UI");
    engine::Image img;
    img.width = 3;
    img.height = 2;
    // Four bytes per pixel: 3 * 2 * 4 = 24 bytes, matching the width and height set above.
    img.rgba.assign(3 * 2 * 4, 200);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(engine::encodePng(img, png));
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before the skin is loaded. Binary mode keeps the PNG bytes unchanged.
    std::ofstream(dir.path() / "UI" / "bg.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(dir.path() / "GUISkin.json") << R"({"textField": {"background": "UI/bg.png"}})";
    const engine::ResourceTree tree(dir.path());
    std::string error;
    const auto skin = GuiSkin::load(tree, GuiSkin::kResourcePath, &error);
    ASSERT_TRUE(skin.has_value()) << error;
    ASSERT_NE(skin->textField.background, nullptr);
    // The texture is named by the path written in the skin, relative to the tree's root, not by
    // its full path on disk.
    EXPECT_EQ(skin->textField.background->name(), "UI/bg.png");
    EXPECT_EQ(skin->textField.background->width(), 3);
    EXPECT_EQ(skin->textField.background->height(), 2);
    EXPECT_FALSE(GuiSkin::load(tree, "Nope.json", &error).has_value());
    EXPECT_NE(error.find("not found"), std::string::npos);
}
