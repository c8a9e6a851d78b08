#include "backend/standin/Standins.h"

#include <gtest/gtest.h>

#include "Harness.h"
#include "backend/standin/HouseAdService.h"
#include "backend/standin/LocalIdentityProvider.h"
#include "backend/standin/RecordingWebView.h"
#include "backend/standin/ScriptedAdService.h"
#include "backend/standin/ScriptedIdentityProvider.h"
#include "backend/standin/StandinDeviceInfo.h"
#include "backend/standin/StandinWebView.h"

namespace {

TEST(Standins, HeadlessRunsGetTheFakesAndWindowsTheOverlays) {
    // Each mode gets its own harness, so services and overlay objects of the first round cannot
    // satisfy the checks of the second.
    for (bool headless : {true, false}) {
        test::Harness h;
        backend::StandinSettings s;
        s.headless = headless;
        engine::Platform& p = backend::installStandins(h.rt(), s);
        EXPECT_EQ(h.rt().services().find<engine::Platform>(), &p);
        EXPECT_FALSE(p.facts.isAndroid);
        EXPECT_FALSE(p.facts.advertsAvailable);
        EXPECT_FALSE(p.adverts->available());
        EXPECT_EQ(p.device.did,
                  h.stores().plain().getString(backend::StandinDeviceInfo::kDeviceIdKey));
        ASSERT_NE(p.bridge, nullptr);
        // Both classes of a pair are tested against the flag, so an empty pointer or a third class
        // fails in either mode.
        EXPECT_EQ(dynamic_cast<backend::ScriptedAdService*>(p.adverts.get()) != nullptr, headless);
        EXPECT_EQ(dynamic_cast<backend::HouseAdService*>(p.adverts.get()) != nullptr, !headless);
        EXPECT_EQ(dynamic_cast<backend::ScriptedIdentityProvider*>(p.identity.get()) != nullptr,
                  headless);
        EXPECT_EQ(dynamic_cast<backend::LocalIdentityProvider*>(p.identity.get()) != nullptr,
                  !headless);
        EXPECT_EQ(dynamic_cast<backend::RecordingWebViewService*>(p.webViews.get()) != nullptr,
                  headless);
        EXPECT_EQ(dynamic_cast<backend::StandinWebViewService*>(p.webViews.get()) != nullptr,
                  !headless);
        EXPECT_EQ(h.rt().scene().find("StandinOverlays") != nullptr, !headless);
        h.frames(2);  // nothing waits on anything
        EXPECT_FALSE(h.rt().hasPending());
    }
}

}  // namespace
