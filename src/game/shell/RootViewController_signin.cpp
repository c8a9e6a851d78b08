// RootViewController: the identity provider's sign-in and its completion. The online
// component is reached by class name, as every receiver of the root is.

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/data/GameStores.h"
#include "game/shell/RootViewController.h"

namespace game {

std::string RootViewController::signInToken;

namespace {
const bool kSignInReset = [] {
    engine::Runtime::registerStaticReset("shell.RootViewController.signin",
                                         [] { RootViewController::signInToken.clear(); });
    return true;
}();

// The sign-in tool code is 4: this sign-in is the target of an account transfer.
bool transferSignIn() {
    engine::SealedStore* s = GameStores::sealed();
    return s != nullptr && s->getInt("useLoginTool", 0) == 4;
}
}  // namespace

void RootViewController::OnSignIn() {
    (void)kSignInReset;
    engine::logInfo("Calling SignIn");
    auto* p = runtime().services().find<engine::Platform>();
    if (p == nullptr || p->identity == nullptr) {
        engine::SignInResult none;
        none.status = engine::SignInResult::Status::Fault;
        none.message = "no identity provider";
        OnAuthenticationFinished(none);
        return;
    }
    engine::Ref<engine::Behaviour> self(this);
    p->identity->signIn([self](const engine::SignInResult& result) {
        if (auto* root = static_cast<RootViewController*>(self.get()))
            root->OnAuthenticationFinished(result);
    });
}

void RootViewController::OnAuthenticationFinished(const engine::SignInResult& result) {
    engine::Behaviour* globals = runtime().scene().findLive("Globals");
    using Status = engine::SignInResult::Status;
    if (result.status != Status::Ok) {
        if (result.status == Status::Fault)
            engine::logInfo("Got Error: " + std::to_string(result.code) + " " + result.message);
        else
            engine::logInfo("Canceled");
        // The pending sign-in ends now, as one without an account: the busy box goes.
        signInToken.clear();
        if (globals != nullptr && globals->ops().find("signInEnded") != nullptr)
            globals->callNow("signInEnded");
        return;
    }
    engine::logInfo("Welcome: signed in");
    signInToken = result.idToken;
    if (globals == nullptr) {
        signInToken.clear();
        return;
    }
    const char* op = transferSignIn() ? "check_login_account" : "loginResult";
    if (globals->ops().find(op) != nullptr) globals->callNow(op, result.userId);
}

void RootViewController::OnSignOut() {
    engine::logInfo("Calling SignOut");
    auto* p = runtime().services().find<engine::Platform>();
    if (p != nullptr && p->identity != nullptr) p->identity->signOut();
}

void RootViewController::OnDisconnect() {
    engine::logInfo("Calling Disconnect");
    auto* p = runtime().services().find<engine::Platform>();
    if (p != nullptr && p->identity != nullptr) p->identity->disconnect();
}

}  // namespace game
