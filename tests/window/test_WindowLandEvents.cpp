// The land and blast events on Mini Town in a real window (under Xvfb in CI), with the
// built art: a screenshot of each halfway through, for a person to review, in the folder
// DALBRIX_SCREENSHOT_DIR names (the build folder's event-screenshots under CTest). The
// test checks that each shows the board and its sprites (many colours, not one backdrop).

#include <gtest/gtest.h>

#include <string>

#include "../flows/events/EventFixture.h"
#include "WindowShots.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/gui/Gui.h"
#include "game/board/BuildData.h"
#include "game/events/BombVoodoo.h"
#include "game/events/BuildMan.h"
#include "game/events/DestroyCar.h"
#include "game/events/DestroyChar.h"
#include "game/events/Fire.h"
#include "game/events/Monster.h"
#include "game/events/Nuclear.h"

namespace {

using WindowLandEvents = eventtest::EventTest;

TEST_F(WindowLandEvents, EachEventHalfwayThrough) {
    const auto opened = windowtest::openWindow(h.rt());
    backend::SdlBackend& window = *opened;
    if (!window.ok()) GTEST_SKIP() << "no display: " << window.error();
    engine::Gui::attach(h.rt());
    const windowtest::Shots shot(window, "events_", h.dataDir());
    // No root controller runs here, so the board's camera does not follow its focus by
    // itself: it is put on the cell the event centred the view on.
    const auto shoot = [&](const std::string& name) {
        if (engine::Camera* cam = bg.camera()) {
            const game::Vector2 at = bg.scrollView().contentOffset;
            cam->gameObject().localPosition = {at.x, -at.y, cam->gameObject().localPosition.z};
        }
        window.run(1.0 / 60);
        shot(name);
    };
    const auto owned = [&](int x, int y, int owner, int floor) -> game::BuildData& {
        game::BuildData* l = bg.getBuildData(x, y);
        EXPECT_NE(l, nullptr);
        l->landLost();
        l->upgradeLand(owner);
        for (int i = 0; i < floor; ++i) l->upgradeLand();
        l->updateLandBuildImage(true);
        return *l;
    };
    const auto finish = [&] {
        ASSERT_TRUE(h.runUntil([&] { return !play.ends.empty(); }, 10));
        play.ends.clear();
        window.run(0.3);
    };

    game::Char& me = seat(4, cell(8, 3), game::DIR_RIGHT);
    seat(9, cell(10, 3));
    seat(14, cell(3, 6));
    window.run(0.5);

    game::BuildMan::create(owned(7, 2, 4, 2));
    window.run(1.9);
    shoot("buildman");
    finish();

    game::DestroyCar::create(owned(9, 2, 9, 3));
    window.run(1.0);
    shoot("destroycar");
    finish();

    owned(8, 2, 9, 2);
    game::DestroyChar::create();
    window.run(0.75);
    shoot("destroychar");
    finish();

    game::Monster::create(owned(10, 2, 9, 3));
    window.run(1.1);
    shoot("monster");
    finish();

    game::Fire::create(owned(12, 2, 4, 2));
    game::Fire::create(owned(13, 2, 4, 2));
    window.run(0.45);
    shoot("fire");
    window.run(0.8);

    game::Nuclear::create(owned(8, 2, 9, 2));
    window.run(1.1);  // the blast on the land, the missile still there
    shoot("nuclear");
    finish();
    window.run(1.0);

    for (game::Char* s : play.getChars()) s->char_state = game::NORMAL;
    game::BombVoodoo::create(me._id);
    window.run(1.6);  // the second victim just hurt
    shoot("bombvoodoo");
    finish();
}

}  // namespace
