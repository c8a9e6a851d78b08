/*
 * Answers sign-ins from a script set beforehand, a success until told otherwise. signIn counts the
 * call and then either answers or, while hold_ is set, keeps the completion until release.
 */
#include "backend/standin/ScriptedIdentityProvider.h"

namespace backend {

using Status = engine::SignInResult::Status;

ScriptedIdentityProvider::ScriptedIdentityProvider(engine::Runtime& rt) : queue_(rt) {
    succeedWith("fake-account", "Player");
}

void ScriptedIdentityProvider::succeedWith(std::string userId, std::string displayName,
                                           std::string idToken) {
    // Clears what an earlier script set, such as a fault code.
    script_ = {};
    script_.status = Status::Ok;
    script_.userId = std::move(userId);
    script_.displayName = std::move(displayName);
    script_.idToken = std::move(idToken);
}

void ScriptedIdentityProvider::failWith(int code, std::string message) {
    script_ = {};
    script_.status = Status::Fault;
    script_.code = code;
    script_.message = std::move(message);
}

void ScriptedIdentityProvider::cancelSignIns() {
    script_ = {};
    script_.status = Status::Cancelled;
}

void ScriptedIdentityProvider::signIn(Completion done) {
    ++calls_;
    if (hold_) {
        held_.push_back(std::move(done));
        return;
    }
    answer(std::move(done));
}

void ScriptedIdentityProvider::release() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& done : held) answer(std::move(done));
}

void ScriptedIdentityProvider::answer(Completion done) {
    // Copied here, so a script changed afterwards does not alter an answer under way; a held
    // sign-in gets the script in force at release, not at signIn.
    const engine::SignInResult r = script_;
    queue_.post([this, r, done = std::move(done)] {
        signedIn_ = r.status == Status::Ok;
        if (done) done(r);
    });
}

}  // namespace backend
