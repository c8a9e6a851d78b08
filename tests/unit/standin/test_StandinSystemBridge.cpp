#include "backend/standin/StandinSystemBridge.h"

#include <gtest/gtest.h>

#include "Harness.h"
#include "backend/standin/StandinDeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/store/Stores.h"

namespace {

class Root : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Root, engine::Behaviour)
    std::vector<std::string> locales;
    std::uint64_t frame = 0;
    void getLocale(const std::string& l) {
        locales.push_back(l);
        frame = runtime().clock().frame();
    }
};
ENGINE_OPS(Root) {
    ops.add("getLocale", &Root::getLocale);
}

TEST(StandinSystemBridge, AnswersTheLocaleOnTheNextFrameAndNothingElse) {
    test::Harness h;
    auto& root = h.rt().scene().createObject("RootViewController").addComponent<Root>();
    backend::StandinSystemBridge bridge(h.rt(), "zh_TW");
    bridge.getLocale("RootViewController");
    bridge.getNetworkTime("RootViewController");
    bridge.addShortcut("RootViewController");
    bridge.callAlertDialog({"a", "b"});
    EXPECT_TRUE(root.locales.empty());
    h.frames(3);
    EXPECT_EQ(root.locales, std::vector<std::string>{"zh_TW"});
    // Three frames were stepped, yet the recorded frame is 1, so the reply came with the first
    // step and not later.
    EXPECT_EQ(root.frame, 1u);

    bool granted = false;
    bridge.requestPermission("android.permission.WRITE_EXTERNAL_STORAGE",
                             [&](bool g) { granted = g; });
    EXPECT_FALSE(granted);
    h.frames(1);
    EXPECT_TRUE(granted);

    backend::StandinSystemBridge mute(h.rt(), "");  // an environment with no locale
    mute.getLocale("RootViewController");
    h.frames(2);
    EXPECT_EQ(root.locales.size(), 1u);  // no reply, as a phone that does not answer
}

TEST(StandinDeviceInfo, KeepsOneRandomIdPerInstall) {
    test::TempDir data;
    std::string did;
    for (int run = 0; run < 2; ++run) {
        test::Harness h;
        h.rt().services().set<engine::Stores>(engine::Stores::open(data.path()));
        const auto d = backend::StandinDeviceInfo::read(h.rt());
        EXPECT_FALSE(d.os.empty());
        EXPECT_FALSE(d.device.empty());
        // The second run has a new runtime and reopens the stores on the same folder, so only an
        // id kept on disk can match the first.
        if (run == 0) did = d.did;
        EXPECT_EQ(d.did, did);
    }
    ASSERT_EQ(did.size(), 36u);
    // Index 14 opens the third group: 8 digits, a dash, 4 digits and a dash come before it.
    EXPECT_EQ(did[14], '4');  // a version-4 UUID
    EXPECT_NE(backend::StandinDeviceInfo::newDeviceId(), backend::StandinDeviceInfo::newDeviceId());
}

}  // namespace
