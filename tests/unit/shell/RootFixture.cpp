#include "RootFixture.h"

#include <algorithm>

namespace roottest {

ENGINE_OPS(FakeView) {
    ops.add("resume", &FakeView::resume);
    ops.add("startThisRound", &FakeView::startThisRound);
    ops.add("startMonth1day", &FakeView::startMonth1day);
    ops.add("goOnBufferEvent", &FakeView::goOnBufferEvent);
}
ENGINE_OPS(SplashView) {}
ENGINE_OPS(MenuView) {}
ENGINE_OPS(SettingView) {}
ENGINE_OPS(MenuSelectView) {}
ENGINE_OPS(LoadView) {}
ENGINE_OPS(HelpView) {}
ENGINE_OPS(LittleGameView) {}
ENGINE_OPS(SelectView) {}
ENGINE_OPS(BackGroundView) {}
ENGINE_OPS(LoadingView) {}
ENGINE_OPS(Globals) {}
ENGINE_OPS(StoreView) {}
ENGINE_OPS(MainInfoView) {}
ENGINE_OPS(ViewPlay) {}

bool FakeAds::has(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

RootTest::RootTest() {
    engine::Runtime& rt = h->rt();
    game::BasicViewStatics::install(rt);
    auto platform = std::make_unique<engine::Platform>();
    auto fake = std::make_unique<FakeAds>();
    // The pointer is taken before the move, which leaves fake empty.
    ads = fake.get();
    platform->adverts = std::move(fake);
    rt.services().set<engine::Platform>(std::move(platform));
    reach = &rt.services().set(std::make_unique<engine::Reachability>(rt));
    // This needs reach, so it follows the line that sets it.
    setOnline(true);
    auto& cam = rt.scene().createObject(game::RootViewController::kObjectName);
    root = &cam.addComponent<game::RootViewController>();
}

void RootTest::registerAll() {
    auto& c = h->rt().classes();
    c.add<SplashView>();
    c.add<MenuView>();
    c.add<SettingView>();
    c.add<MenuSelectView>();
    c.add<LoadView>();
    c.add<HelpView>();
    c.add<LittleGameView>();
    c.add<SelectView>();
    c.add<ViewPlay>();
}

}  // namespace roottest
