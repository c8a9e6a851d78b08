/*
 * Builds the scene the window tests draw: SetUp installs the shared services, and helpers add
 * further parts on request. The root and the fake controller are made once and reused, and
 * drawnBoardInPlay chains the helpers into a full board. Raw pointers lead from the board and the
 * dialogs' static to the fake, so TearDown clears them before the members are destroyed.
 */
#include "WindowFixture.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/gui/Gui.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteSystem.h"
#include "game/data/MAPS_INFO.h"
#include "game/dialogs/DialogPlay.h"
#include "game/map/PriceTable.h"
#include "game/shell/BasicView.h"
#include "game/shell/BasicViewStatics.h"

namespace windowtest {

// Each initialiser uses an earlier member, which works because the header declares h, rt, backend_
// and window in this order.
WindowTest::WindowTest() : rt(h.rt()), backend_(openWindow(rt)), window(*backend_) {}

WindowTest::~WindowTest() = default;

void WindowTest::SetUp() {
    // The skip returns from SetUp with play_ still null; TearDown runs all the same, so it checks
    // its pointers first.
    if (!window.ok()) GTEST_SKIP() << "no display: " << window.error();
    engine::Gui::attach(rt);
    auto* tree = &h.resources();
    engine::installAudio(rt, nullptr,
                         [tree](std::string_view path) { return tree->readBytes(path); });
    game::BasicViewStatics::install(rt);
    play_ = &rt.scene().createObject("Play");
    game::BasicView::setPlayObject(play_);
}

void WindowTest::TearDown() {
    if (fake) game::DialogPlay::play = nullptr;
    // The board lives in the harness's scene, which outlasts fake, since members are destroyed in
    // reverse order of declaration.
    if (bg != nullptr) bg->play = nullptr;
    if (fake || bg != nullptr) game::MAPS_INFO::deleteSelf();
}

game::RootViewController& WindowTest::addRoot() {
    if (root == nullptr) {
        auto& cam = rt.scene().createObject(game::RootViewController::kObjectName);
        root = &cam.addComponent<game::RootViewController>();
    }
    return *root;
}

game::GameData& WindowTest::inPlay() {
    game::GameData& gd = *addRoot().gamedata;
    gd.level = game::_LEVEL_MINI_;
    gd.roundCount = 1;
    gd.initGameDate("2012/1/1");
    root->nowState = game::PLAY;
    return gd;
}

void WindowTest::useShotLanguage() {
    const char* lang = std::getenv("DALBRIX_SCREENSHOT_LANGUAGE");
    // Text that is no number becomes 0 through atoi, and the cast below does not check the range.
    const int language = lang != nullptr ? std::atoi(lang) : game::LANGUAGE_ZH;
    addRoot().gamedata->language = static_cast<game::LANGUAGE>(language);
    game::BasicView::language = language;
    root->loadSysString();
}

// Kind i costs 1000 (i + 1) plus 100 a floor; its fee is 100 (i + 1) a floor, the bare land
// counting as one.
void WindowTest::landCosts(int kinds) {
    std::vector<game::PriceTable::Row> cost;
    for (int i = 0; i < kinds; ++i) {
        game::PriceTable::Row c;
        // Six values per row, for floors 0 to 5: i = 2 and floor 3 give 3000 + 300 = 3300.
        for (int floor = 0; floor <= 5; ++floor) c.values.push_back(1000 * (i + 1) + 100 * floor);
        cost.push_back(c);
    }
    game::MAPS_INFO::ID_LAND_COST = cost;
}

void WindowTest::landFees(int kinds) {
    std::vector<game::PriceTable::Row> fee;
    for (int i = 0; i < kinds; ++i) {
        game::PriceTable::Row f;
        // Here i = 2 and floor 3 give 300 * 4 = 1200.
        for (int floor = 0; floor <= 5; ++floor) f.values.push_back(100 * (i + 1) * (floor + 1));
        fee.push_back(f);
    }
    game::MAPS_INFO::ID_LAND_FEE = fee;
}

dialogtest::FakePlay& WindowTest::fakePlay() {
    if (!fake) {
        fake = std::make_unique<dialogtest::FakePlay>();
        game::DialogPlay::play = fake.get();
    }
    return *fake;
}

game::BackGroundView* WindowTest::addBoard() {
    dialogtest::FakePlay& f = fakePlay();
    bg = &play().addComponent<game::BackGroundView>();
    bg->play = &f;
    // ADD_FAILURE does not stop the test, so callers must check for nullptr; on that path bg stays
    // set but f.bg is not assigned.
    if (!bg->readMapBytes(boardtest::parseSource(boardtest::kLoop).bytes())) {
        ADD_FAILURE() << "the loop map does not read";
        return nullptr;
    }
    f.bg = bg;
    return bg;
}

void WindowTest::boardCamera() {
    engine::SpriteSystem::of(rt);
    play().localPosition = {0, 0, game::BackGroundView::kCameraDepth};
    play().addComponent<engine::Camera>().makeMain();
}

game::Char& WindowTest::seat(int id) {
    dialogtest::FakePlay& f = fakePlay();
    game::Char& c = game::Char::initWithId(play(), id, nullptr);
    f.seats.push_back(&c);
    // The first seat made becomes the current one, as 4 does in drawnBoardInPlay; turn order
    // follows the order of calls.
    if (f.current == nullptr) f.current = &c;
    addRoot().gamedata->playTurnIds.push_back(id);
    return c;
}

game::Char* WindowTest::drawnBoardInPlay() {
    boardCamera();
    inPlay().cardMax = 4;
    landCosts(10);
    landFees(10);
    if (addBoard() == nullptr) return nullptr;
    game::Char& first = seat(4);
    seat(9);
    seat(17);
    first.currPos = {2, 2};
    first.direction = game::DIR_UP;
    bg->loadMapImage();
    return &first;
}

Shots WindowTest::shots(const std::string& prefix, std::size_t minColours, int step) {
    // The result refers to window, so it must not outlive the fixture.
    return Shots(window, prefix, h.dataDir(), minColours, step);
}

}  // namespace windowtest
