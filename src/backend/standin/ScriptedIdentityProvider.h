#pragma once
// The headless identity provider: each sign-in answers with the scripted result (a
// success with an account, a fault, a cancellation) on the next frame, or is held
// unanswered until release(), as a sign-in screen the player never leaves would be. The
// script holds until changed; by default it succeeds with "fake-account" / "Player".

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/IdentityProvider.h"
#include "engine/platform/MainLoopQueue.h"

namespace backend {

class ScriptedIdentityProvider final : public engine::IdentityProvider {
public:
    explicit ScriptedIdentityProvider(engine::Runtime& rt);

    void succeedWith(std::string userId, std::string displayName, std::string idToken = {});
    void failWith(int code, std::string message);
    void cancelSignIns();                  // each sign-in is cancelled
    void setHold(bool on) { hold_ = on; }  // sign-ins wait for release()
    void release();                        // answers the held sign-ins with the script
    int signInCalls() const { return calls_; }
    std::size_t held() const { return held_.size(); }

    void signIn(Completion done) override;
    void signOut() override { signedIn_ = false; }
    void disconnect() override { signedIn_ = false; }
    bool signedIn() const override { return signedIn_; }

private:
    void answer(Completion done);

    engine::MainLoopQueue queue_;
    engine::SignInResult script_;
    bool hold_ = false;
    std::vector<Completion> held_;
    int calls_ = 0;
    bool signedIn_ = false;
};

}  // namespace backend
