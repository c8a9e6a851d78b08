// The message board in a real window (under Xvfb in CI), with the built art and texts: a
// narrator's line, a seat's line with its face, a mood line, a card strip and a picture
// speaker, as screenshots. DALBRIX_SCREENSHOT_DIR keeps them for a person to review; the
// test checks that each shows the board (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"
#include "WindowShots.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/assets/Texture.h"
#include "engine/audio/Audio.h"
#include "engine/gui/Gui.h"
#include "game/data/CHARS_MSG.h"
#include "game/data/Enums.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/play/SystemStringView.h"
#include "game/shell/BasicView.h"
#include "game/shell/BasicViewStatics.h"

namespace {

std::size_t coloursIn(const std::filesystem::path& file) {
    return windowtest::coloursIn(file, 4);  // a finer grid: the events are small
}

struct Line {
    const char* name;
    int family, id, speaker;
    std::vector<std::string> values;
};

TEST(WindowMessageBoard, EachKindOfLineShowsOnTheBoard) {
    test::Harness h;
    auto& rt = h.rt();
    backend::SdlOptions opt;
    opt.paced = false;
    opt.vsync = false;
    backend::SdlBackend window(rt, opt);
    if (!window.ok()) GTEST_SKIP() << "no display: " << window.error();
    engine::Gui::attach(rt);
    auto* tree = &h.resources();
    engine::installAudio(rt, nullptr,
                         [tree](std::string_view path) { return tree->readBytes(path); });
    game::BasicViewStatics::install(rt);
    auto& play = rt.scene().createObject("Play");
    game::BasicView::setPlayObject(&play);
    game::SYSTEM_MSG::loadFromFile();
    const int ids[] = {9, 11};
    game::CHARS_MSG::loadFromIDs(ids);

    const Line lines[] = {
        {"narrator", game::_SYS_TEXT_STR_, game::_SYS_STR_BUILD_DEVELOP_ING_, -1, {}},
        {"seat", game::_SYS_TEXT_STR_, game::_SYS_STR_INJAIL_COUNTDAYS_, 9, {"2"}},
        {"mood", game::_SYS_TEXT_EVENT_WORD_, 9 * 100 + game::MOOD_MAX_LUCKY, 9, {}},
        {"strip", game::_SYS_TEXT_STR_, game::_SYS_STR_GET_CARDS_, 9, {"4", "9", "30"}},
        {"picture", game::_SYS_TEXT_EVENT_WORD_, 11 * 100 + game::MOOD_MID_UNLUCKY, 11, {}},
    };
    const char* keep = std::getenv("DALBRIX_SCREENSHOT_DIR");
    const std::filesystem::path dir = keep != nullptr ? std::filesystem::path(keep) : h.dataDir();
    for (const Line& l : lines) {
        game::SystemStringView::create(l.family, l.id, l.speaker, -1, l.values);
        window.run(0.4);
        const auto shot = dir / (std::string("messageboard_") + l.name + ".png");
        ASSERT_TRUE(window.screenshot(shot)) << window.error();
        EXPECT_GT(coloursIn(shot), 20u) << shot;
    }
    game::SYSTEM_MSG::deleteSelf();
}

}  // namespace
