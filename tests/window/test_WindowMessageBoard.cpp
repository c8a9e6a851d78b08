// The message board in a real window (under Xvfb in CI), with the built art and texts: a
// narrator's line, a seat's line with its face, a mood line, a card strip and a picture
// speaker, as screenshots. DALBRIX_SCREENSHOT_DIR keeps them for a person to review; the
// test checks that each shows the board (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowFixture.h"
#include "game/data/CHARS_MSG.h"
#include "game/data/Enums.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/play/SystemStringView.h"

namespace {

struct Line {
    const char* name;
    int family, id, speaker;
    std::vector<std::string> values;
};

using WindowMessageBoard = windowtest::WindowTest;

TEST_F(WindowMessageBoard, EachKindOfLineShowsOnTheBoard) {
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
    const auto shoot = shots("messageboard_", 20, 4);  // a finer grid: the board is small
    for (const Line& l : lines) {
        game::SystemStringView::create(l.family, l.id, l.speaker, -1, l.values);
        window.run(0.4);
        shoot(l.name);
    }
    game::SYSTEM_MSG::deleteSelf();
}

}  // namespace
