/*
 * Checks a sign-in provider that gives the answers a test has prepared. The script is read when
 * signIn is called and the answer follows on the next frame, unless a hold keeps it back until
 * release.
 */
#include "backend/standin/ScriptedIdentityProvider.h"

#include <gtest/gtest.h>

#include "Harness.h"

namespace {

using backend::ScriptedIdentityProvider;
using Status = engine::SignInResult::Status;

TEST(ScriptedIdentityProvider, AnswersAsScriptedOnTheNextFrame) {
    test::Harness h;
    ScriptedIdentityProvider p(h.rt());
    std::vector<engine::SignInResult> got;
    auto done = [&](const engine::SignInResult& r) { got.push_back(r); };

    p.signIn(done);  // the default: a success
    p.failWith(12501, "sign-in failed");
    // Later changes to the script must not reach requests already made, so the three calls get
    // three different answers in the order asked.
    p.signIn(done);  // the script as it stood when asked
    p.cancelSignIns();
    p.signIn(done);
    EXPECT_TRUE(got.empty());
    h.frames(1);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].status, Status::Ok);
    EXPECT_EQ(got[0].userId, "fake-account");
    EXPECT_EQ(got[1].status, Status::Fault);
    EXPECT_EQ(got[1].code, 12501);
    EXPECT_EQ(got[1].message, "sign-in failed");
    EXPECT_EQ(got[2].status, Status::Cancelled);
    EXPECT_FALSE(p.signedIn());  // the last answer was a cancellation
    // Failed and cancelled attempts count as well.
    EXPECT_EQ(p.signInCalls(), 3);
}

TEST(ScriptedIdentityProvider, AHeldSignInAnswersOnlyWhenReleased) {
    test::Harness h;
    ScriptedIdentityProvider p(h.rt());
    p.succeedWith("acc-7", "Bo", "tok");
    // Has to be set before signIn to keep that request back.
    p.setHold(true);
    int answers = 0;
    engine::SignInResult last;
    p.signIn([&](const engine::SignInResult& r) {
        ++answers;
        last = r;
    });
    h.frames(30);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(p.held(), 1u);
    p.release();
    // Release does not answer inside the call either; the held answer still needs a frame.
    h.frames(1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(last.userId, "acc-7");
    EXPECT_EQ(last.idToken, "tok");
    EXPECT_TRUE(p.signedIn());
}

}  // namespace
