// The runtime's services: looked up by type, replaced, removed, and destroyed last first.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Services.h"

namespace {

std::vector<std::string> g_gone;

struct First {
    ~First() { g_gone.push_back("first"); }
    int value = 1;
};
struct Second {
    explicit Second(engine::Services& s) : services(s) {}
    // Goes before First, which is still there to be found.
    ~Second() { g_gone.push_back(services.find<First>() ? "second saw first" : "second alone"); }
    engine::Services& services;
};
struct Unused {};

TEST(Services, FindReplaceRemoveAndReverseDestruction) {
    g_gone.clear();
    {
        engine::Services s;
        EXPECT_EQ(s.find<First>(), nullptr);
        First& a = s.set(std::make_unique<First>());
        EXPECT_EQ(s.find<First>(), &a);
        s.set(std::make_unique<Second>(s));
        EXPECT_EQ(s.find<Unused>(), nullptr);

        First& b = s.set(std::make_unique<First>());  // the old one goes at once
        b.value = 2;
        ASSERT_EQ(g_gone, std::vector<std::string>{"first"});
        EXPECT_EQ(s.get<First>().value, 2);
        s.remove<Unused>();  // nothing to remove
        s.remove<First>();
        EXPECT_EQ(s.find<First>(), nullptr);
        s.set(std::make_unique<First>());  // registered again, now after Second
    }
    EXPECT_EQ(g_gone, (std::vector<std::string>{"first", "first", "first", "second alone"}));
}

}  // namespace
