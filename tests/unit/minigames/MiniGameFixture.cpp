/*
 * Builds the world a mini-game test runs in and walks a game to its playing state. The constructor
 * starts the harness, then adds GUI, audio, platform, play object and root controller, and runs
 * one frame once they stand. The tests then open a game through the root controller, use startPlay
 * to pass the how-to page, and ask drawn what the last GUI pass showed.
 */
#include "MiniGameFixture.h"

#include "Drawn.h"
#include "engine/audio/Audio.h"
#include "engine/gui/Gui.h"
#include "engine/net/Reachability.h"
#include "game/minigames/MiniGames.h"
#include "game/shell/BasicViewStatics.h"

namespace minigametest {

ENGINE_OPS(ViewPlay) {
    ops.add("checkGameReward", &ViewPlay::checkGameReward);
    ops.add("goOnBufferEvent", &ViewPlay::goOnBufferEvent);
}

MiniGameTest::MiniGameTest() {
    h = std::make_unique<test::Harness>();
    engine::Runtime& rt = h->rt();
    engine::Gui::attach(rt);
    auto* tree = &h->resources();
    auto& device = engine::installAudio(
        rt, nullptr, [tree](std::string_view path) { return tree->readBytes(path); });
    audio = dynamic_cast<engine::RecordingAudioDevice*>(&device);
    game::BasicViewStatics::install(rt);
    auto platform = std::make_unique<engine::Platform>();
    platform->facts.advertsAvailable = true;
    auto fake = std::make_unique<FakeAds>();
    // Taken before the move below: the platform service then owns the fake, and tests reach it
    // through this pointer.
    ads = fake.get();
    platform->adverts = std::move(fake);
    rt.services().set<engine::Platform>(std::move(platform));
    auto& reach = rt.services().set(std::make_unique<engine::Reachability>(rt));
    reach.setMode(engine::ReachabilityMode::ForceOnline);
    play = &rt.scene().createObject("Play");
    game::BasicView::setPlayObject(play);
    viewPlay = &play->addComponent<ViewPlay>();
    auto& cam = rt.scene().createObject(game::RootViewController::kObjectName);
    root = &cam.addComponent<game::RootViewController>();
    game::registerMiniGames(rt);
    frames(1);
}

MiniGameTest::~MiniGameTest() = default;

// A failed ASSERT leaves only this helper; the calling test goes on with its next line.
void MiniGameTest::startPlay(game::LittleGameBase& g) {
    ASSERT_EQ(g.state, game::STATE_HINT);
    tap(480, 320);
    ASSERT_EQ(g.state, game::STATE_READY);
    ASSERT_TRUE(h->runUntil([&] { return g.state == game::STATE_PLAY; }, 5.0));
}

bool MiniGameTest::drawn(const std::string& image) const {
    return test::findImage(test::drawn(h->rt()), image + "@2x") != nullptr;
}

}  // namespace minigametest
