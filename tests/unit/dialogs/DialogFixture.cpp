/*
 * Builds the scene for the dialog tests in dependency order: runtime services, the play and root
 * objects, the game record, then a board read from a small map. The board and the fake play
 * controller point at each other, and a static pointer leads the dialogs to the same fake. The
 * destructor cuts those links before the harness goes.
 */
#include "DialogFixture.h"

#include "TestPrices.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/gui/Gui.h"
#include "game/data/MAPS_INFO.h"
#include "game/shell/BasicView.h"
#include "game/shell/BasicViewStatics.h"

namespace dialogtest {

DialogTest::DialogTest(test::HarnessOptions options) {
    h = std::make_unique<test::Harness>(options);
    engine::Runtime& rt = h->rt();
    engine::Gui::attach(rt);
    auto* tree = &h->resources();
    engine::installAudio(rt, nullptr,
                         [tree](std::string_view path) { return tree->readBytes(path); });
    game::BasicViewStatics::install(rt);
    play = &rt.scene().createObject("Play");
    game::BasicView::setPlayObject(play);
    auto& cam = rt.scene().createObject(game::RootViewController::kObjectName);
    root = &cam.addComponent<game::RootViewController>();
    gd = root->gamedata.get();
    gd->level = game::_LEVEL_MINI_;
    gd->roundCount = 1;
    gd->defaultMoney = 100000;
    gd->govPriceIndex = 1;
    gd->initGameDate("2012/1/1");  // a Sunday

    test::useTestPrices();

    bg = &play->addComponent<game::BackGroundView>();
    bg->play = &fake;
    const auto bytes = boardtest::parseSource(boardtest::kLoop).bytes();
    std::string error;
    // A failed read is reported but does not stop the set-up, since gtest's ASSERT macros cannot
    // be used in a constructor.
    EXPECT_TRUE(bg->readMapBytes(bytes, &error)) << error;
    fake.bg = bg;
    game::DialogPlay::play = &fake;
    root->nowState = game::PLAY;
    frames(1);
}

DialogTest::~DialogTest() {
    game::DialogPlay::play = nullptr;
    if (bg) bg->play = nullptr;
    game::MAPS_INFO::deleteSelf();
    // Members die in reverse order, which would destroy the fake before the harness; the explicit
    // reset ends the harness while the fake still exists.
    h.reset();
}

game::Char& DialogTest::seat(int id) {
    game::Char& c = game::Char::initWithId(*play, id, nullptr);
    // Both lists grow together, so a turn index means the same seat in each.
    fake.seats.push_back(&c);
    gd->playTurnIds.push_back(id);
    if (fake.current == nullptr) fake.current = &c;
    return c;
}

bool DialogTest::tapImage(const std::string& image) {
    const engine::DrawnImage* drawnImage = test::findImage(drawn(), image + "@2x");
    if (drawnImage == nullptr) {
        std::string all;
        for (const auto& i : drawn().images) all += " " + i.texture;
        ADD_FAILURE() << "no picture " << image << " drawn; drawn:" << all;
        return false;
    }
    const engine::GuiRect r = drawnImage->device;
    // Taps the centre: x 100 with width 40 gives 120.
    h->tap(r.x + r.width / 2, r.y + r.height / 2);
    frames(3);
    return true;
}

bool DialogTest::logged(const std::string& part) const {
    return h->log().contains(part);
}

}  // namespace dialogtest
