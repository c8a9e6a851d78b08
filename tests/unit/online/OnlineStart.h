#pragma once
// The online component as the start-up leaves it on a signed-in device, for the unit tests
// that drive its requests: the notice and version steps run offline first, then the login
// counts as checked, the test servers are set (https: a plain-http game server is refused)
// and the network comes up.

#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/net/Reachability.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"

namespace onlinetest {

inline void startOnline(test::Harness& h, engine::Reachability& reach) {
    game::Globals::create();
    EXPECT_TRUE(h.runUntil([] { return game::Globals::isOKVersion; }, 5.0));
    game::LoginData::loginChecked = true;
    game::Globals::setServers("https://game.test/", "https://files.test/");
    reach.setMode(engine::ReachabilityMode::ForceOnline);
}

}  // namespace onlinetest
