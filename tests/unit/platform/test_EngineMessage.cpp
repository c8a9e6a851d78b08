/*
 * Sends text messages by object name and operation name into a scene and checks who receives them.
 * Receiver offers getLocale through its operation table and keeps each text it gets, while
 * Bystander offers nothing. A send reports true when a behaviour took the message, and false for
 * an unknown object or an operation none of its behaviours has.
 */
#include "engine/platform/EngineMessage.h"

#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/core/Engine.h"

namespace {

class Receiver : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Receiver, engine::Behaviour)
    std::vector<std::string> got;
    void getLocale(const std::string& s) { got.push_back(s); }
};
ENGINE_OPS(Receiver) {
    // The name given here is what a message is matched against.
    ops.add("getLocale", &Receiver::getLocale);
}

class Bystander : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Bystander, engine::Behaviour)
};
ENGINE_OPS(Bystander) {}

TEST(EngineMessage, ReachesEveryBehaviourOfTheNamedObjectThatHasTheOperation) {
    test::Harness h;
    auto& root = h.rt().scene().createObject("RootViewController");
    auto& a = root.addComponent<Receiver>();
    root.addComponent<Bystander>();  // has no such operation: left alone, no error
    auto& b = root.addComponent<Receiver>();
    EXPECT_TRUE(
        engine::sendEngineMessage(h.rt().scene(), "RootViewController", "getLocale", "zh_TW"));
    EXPECT_EQ(a.got, std::vector<std::string>{"zh_TW"});
    EXPECT_EQ(b.got, std::vector<std::string>{"zh_TW"});

    EXPECT_FALSE(engine::sendEngineMessage(h.rt().scene(), "Nobody", "getLocale", "x"));
    // The object exists this time, so the missing receiver is also logged.
    EXPECT_FALSE(
        engine::sendEngineMessage(h.rt().scene(), "RootViewController", "getNetworkTime", "1"));
    EXPECT_TRUE(h.log().contains("getNetworkTime to RootViewController has no receiver"));
}

}  // namespace
