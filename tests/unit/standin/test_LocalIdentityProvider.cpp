/*
 * Checks a sign-in provider that makes up a local account id and keeps it in the sealed store.
 * Answers come by callback on the next frame, which the signIn helper turns into a return value.
 * Separate harnesses opened over one data folder stand for separate runs of an install, showing
 * that the id outlasts a run and a sign-out but not a disconnect.
 */
#include "backend/standin/LocalIdentityProvider.h"

#include <gtest/gtest.h>

#include <optional>

#include "Harness.h"
#include "engine/store/Stores.h"

namespace {

using backend::LocalIdentityProvider;
using Status = engine::SignInResult::Status;

// Returns an empty optional if no answer came. The callback writes to the local got, so the answer
// has to arrive during the single frame run here.
std::optional<engine::SignInResult> signIn(test::Harness& h, LocalIdentityProvider& p) {
    std::optional<engine::SignInResult> got;
    p.signIn([&](const engine::SignInResult& r) { got = r; });
    EXPECT_FALSE(got.has_value());  // never inside the call
    h.frames(1);
    return got;
}

TEST(LocalIdentityProvider, KeepsOneAccountIdInTheSealedStore) {
    test::TempDir data;
    std::string first;
    {
        test::Harness h;
        // Opened on the shared folder before the provider is used, so the second block finds what
        // this one saved.
        h.rt().services().set<engine::Stores>(engine::Stores::open(data.path()));
        LocalIdentityProvider p(h.rt(), "Ana");
        const auto r = signIn(h, p);
        ASSERT_TRUE(r.has_value());
        ASSERT_EQ(r->status, Status::Ok) << r->message;
        first = r->userId;
        // The prefix "local-" is 6 characters long, followed by 32 that tell accounts apart.
        EXPECT_EQ(first.size(), 6u + 32u);
        EXPECT_EQ(first.rfind("local-", 0), 0u);
        EXPECT_EQ(r->displayName, "Ana");
        EXPECT_TRUE(r->idToken.empty());
        EXPECT_TRUE(p.signedIn());
        EXPECT_EQ(signIn(h, p)->userId, first);
        auto& stores = h.rt().services().get<engine::Stores>();
        EXPECT_EQ(stores.sealed().getString(LocalIdentityProvider::kAccountKey), first);
        // The id belongs in the sealed store alone: it must not turn up in the plain one, nor in
        // the log.
        EXPECT_FALSE(stores.plain().hasKey(LocalIdentityProvider::kAccountKey));
        EXPECT_FALSE(h.log().contains(first));
    }
    {  // the next run of the same install
        test::Harness h;
        h.rt().services().set<engine::Stores>(engine::Stores::open(data.path()));
        LocalIdentityProvider p(h.rt(), "Ana");
        EXPECT_EQ(signIn(h, p)->userId, first);
        p.signOut();
        EXPECT_FALSE(p.signedIn());
        EXPECT_EQ(signIn(h, p)->userId, first);
        p.disconnect();  // forgets the account: a new one next time
        const auto again = signIn(h, p);
        EXPECT_EQ(again->status, Status::Ok);
        EXPECT_NE(again->userId, first);
    }
}

TEST(LocalIdentityProvider, FaultsWithoutAStore) {
    test::HarnessOptions o;
    // With no store to keep an id in, sign-in still answers through the callback, with a fault and
    // its code instead of an id that would be lost.
    o.openStores = false;
    test::Harness h(o);
    LocalIdentityProvider p(h.rt(), "Ana");
    const auto r = signIn(h, p);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->status, Status::Fault);
    EXPECT_EQ(r->code, LocalIdentityProvider::kNoStore);
    EXPECT_TRUE(r->userId.empty());
    EXPECT_FALSE(p.signedIn());
}

}  // namespace
