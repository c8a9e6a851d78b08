// The transport, moving and sweeping board events in a real window (under Xvfb in CI), on
// Mini Town with the built art: each is started on the board of the events' fixture and a
// screenshot is taken halfway through it, into the build folder (screenshots/events, or
// DALBRIX_SCREENSHOT_DIR) for a person to review. The test checks that each shot shows a
// drawn board (many colours) and that the event is still running when it is taken.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../flows/events/EventFixture.h"
#include "WindowShots.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/gui/Gui.h"
#include "game/events/Airplane.h"
#include "game/events/Ambulance.h"
#include "game/events/Cleaner.h"
#include "game/events/Corvel.h"
#include "game/events/Dog.h"
#include "game/events/FlySword.h"
#include "game/events/PoliceCar.h"
#include "game/events/PureGod.h"
#include "game/events/SuperMan.h"
#include "game/events/UFO.h"
#include "game/events/Wind.h"

namespace {

class WindowEvents : public eventtest::EventTest {
protected:
    WindowEvents() : window(windowtest::openWindow(h.rt())) {
        engine::Gui::attach(h.rt());
        cells = plainRoadCells();
    }

    // Starts the event, runs it to `halfway` seconds and saves the shot `name`; `running`
    // says whether the event is still on.
    void shoot(const std::string& name, const std::function<void()>& start, double halfway,
               const std::function<bool()>& running) {
        if (!window->ok()) GTEST_SKIP() << "no display: " << window->error();
        if (const game::Char* current = play.getCurrChar()) bg.moveScreenToPoint(current->currPos);
        window->run(0.6);  // the camera settles on the current seat
        start();
        window->run(halfway);
        // A finer grid than the dialogs': the events are small.
        windowtest::Shots(*window, "event_", kShotDir, 20, 4)(name);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(running()) << name << " ended before its halfway shot";
    }

    static constexpr const char* kShotDir = DALBRIX_EVENT_SHOT_DIR;
    std::unique_ptr<backend::SdlBackend> window;
    std::vector<game::CGPoint> cells;
};

TEST_F(WindowEvents, Ambulance) {
    seat(4, cells.at(2));
    shoot(
        "ambulance", [] { game::Ambulance::create(4); }, 1.2,
        [] { return game::Ambulance::delegates() != nullptr; });
}

TEST_F(WindowEvents, PoliceCar) {
    seat(9, cells.at(2));
    shoot(
        "policecar", [] { game::PoliceCar::create(9); }, 0.8,
        [] { return game::PoliceCar::delegates() != nullptr; });
}

TEST_F(WindowEvents, Saucer) {
    seat(4, cells.at(2));
    shoot(
        "ufo", [] { game::UFO::create(4); }, 1.3, [] { return game::UFO::delegates() != nullptr; });
}

TEST_F(WindowEvents, Plane) {
    seat(4, cells.at(2));
    shoot(
        "airplane", [] { game::Airplane::create(4); }, 0.7,
        [] { return game::Airplane::delegates()->enabled(); });
}

TEST_F(WindowEvents, Dog) {
    seat(4, cells.at(2));
    shoot(
        "dog", [] { game::Dog::create(4); }, 1.0, [] { return game::Dog::delegates() != nullptr; });
}

TEST_F(WindowEvents, Whirlwind) {
    seat(4, cells.at(0));
    seat(9, cells.at(3));
    seat(17, cells.at(6));
    shoot(
        "wind", [] { game::Wind::create(); }, 2.0,
        [] { return game::Wind::delegates() != nullptr; });
}

TEST_F(WindowEvents, FlyingCardWithTheSword) {
    seat(14, cells.at(0));
    bg.selectPoint = cells.at(4);
    shoot(
        "flysword", [] { game::FlySword::create(14, game::FlySword::kSwordCard); }, 1.6,
        [] { return game::FlySword::delegates()->enabled(); });
}

TEST_F(WindowEvents, Swap) {
    game::Char& user = seat(4, cells.at(0));
    seat(9, cells.at(2));
    user.bufferEvent = 9;
    shoot(
        "corvel", [] { game::Corvel::create(); }, 2.2,
        [] { return game::Corvel::delegates()->enabled(); });
}

TEST_F(WindowEvents, SuperMan) {
    game::Char& user = seat(4, cells.at(0));
    seat(9, cells.at(2));
    user.bufferEvent = 9;
    bg.selectPoint = cells.at(3);
    shoot(
        "superman", [] { game::SuperMan::create(); }, 1.9,
        [] { return game::SuperMan::delegates()->enabled(); });
}

TEST_F(WindowEvents, Sweeper) {
    seat(4, roadCells().at(2), game::DIR_RIGHT);
    const auto ahead = play.getCurrChar()->checkForNextStep(game::Cleaner::kCells, true);
    for (std::size_t i : {std::size_t{5}, std::size_t{7}})
        if (i < ahead.size()) figure(803, cell(ahead[i].x, ahead[i].y));
    shoot(
        "cleaner", [] { game::Cleaner::create(); }, 1.9,
        [] { return game::Cleaner::delegates() != nullptr; });
}

TEST_F(WindowEvents, Purifier) {
    seat(4, cells.at(0));
    figure(814, cells.at(1));
    figure(819, cells.at(2));
    shoot(
        "puregod", [] { game::PureGod::create(); }, 1.2,
        [] { return game::PureGod::delegates()->enabled(); });
}

}  // namespace
