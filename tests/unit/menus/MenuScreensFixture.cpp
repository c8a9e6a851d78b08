/*
 * Builds the running game that the menu tests work on and offers a tap on a picture by name. The
 * constructor goes from the harness to the services, then to the root controller and its game
 * record, then to the screen classes, and finally opens the menu. The harness holds the runtime
 * that the rest hangs on, so it is created first and released explicitly at the end.
 */
#include "MenuScreensFixture.h"

#include "engine/audio/Audio.h"
#include "engine/gui/Gui.h"
#include "engine/net/Reachability.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/menus/AboutView.h"
#include "game/menus/CServiceView.h"
#include "game/menus/HelpView.h"
#include "game/menus/SettingView.h"
#include "game/shell/BasicViewStatics.h"

namespace menutest {

ENGINE_OPS(MenuView) {}
// Registers the operation under its name, which is how a caller that does not know the type
// reaches it.
ENGINE_OPS(MainInfoView) {
    ops.add("updateRound", &MainInfoView::updateRound);
}

MenuScreensTest::MenuScreensTest() {
    h = std::make_unique<test::Harness>();
    engine::Runtime& rt = h->rt();
    engine::Gui::attach(rt);
    auto* tree = &h->resources();
    engine::installAudio(rt, nullptr,
                         [tree](std::string_view path) { return tree->readBytes(path); });
    game::BasicViewStatics::install(rt);
    auto p = std::make_unique<engine::Platform>();
    p->facts.versionCode = 70;
    // Taken before the move below empties p. The object itself stays where it is, so the callback
    // stored inside it can keep this pointer without owning its own holder.
    engine::Platform* raw = p.get();
    p->openInBrowser = [raw](const std::string& url) {
        raw->browserRequests.push_back(url);
        return true;
    };
    platform = &rt.services().set<engine::Platform>(std::move(p));
    engine::ReachabilityOptions offline;
    offline.mode = engine::ReachabilityMode::ForceOffline;
    rt.services().set(std::make_unique<engine::Reachability>(rt, offline));

    play = &rt.scene().createObject("Play");
    game::BasicView::setPlayObject(play);
    auto& cam = rt.scene().createObject(game::RootViewController::kObjectName);
    root = &cam.addComponent<game::RootViewController>();
    // Borrowed from the controller, which keeps ownership.
    gd = root->gamedata.get();
    gd->language = game::LANGUAGE_ZH;
    game::BasicView::language = game::LANGUAGE_ZH;
    game::SYSTEM_MSG::loadFromFile();

    auto& c = rt.classes();
    c.add<MenuView>();
    c.add<game::SettingView>();
    c.add<game::HelpView>();
    c.add<game::CServiceView>();
    c.add<game::AboutView>();
    // A constructor cannot use the ASSERT macros, since they return from the function; a failure
    // here is recorded and the set-up goes on.
    EXPECT_TRUE(root->setState(game::MENU));
    frames(2);
}

// Looks the picture up with "@2x" added, so callers pass the plain name. The tap lands on the
// middle of the drawn area: a picture at x 100 with width 60 is tapped at x 130.
bool MenuScreensTest::tapImage(const std::string& image) {
    const engine::DrawnImage* d = test::findImage(drawn(), image + "@2x");
    if (d == nullptr) {
        std::string all;
        for (const auto& i : drawn().images) all += " " + i.texture;
        ADD_FAILURE() << "no picture " << image << " drawn; drawn:" << all;
        return false;
    }
    h->backend().tapAt(d->device.x + d->device.width / 2, d->device.y + d->device.height / 2);
    return true;
}

// After the reset, play, root, gd and platform must not be used, because they point at objects
// that belonged to the harness.
MenuScreensTest::~MenuScreensTest() {
    h.reset();
}

}  // namespace menutest
