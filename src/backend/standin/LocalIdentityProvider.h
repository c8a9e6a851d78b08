#pragma once
// Our identity provider: a local account of this install. The account id is made once (a
// random "local-" id of 32 hex digits), kept in the sealed store under kAccountKey and
// given back by every sign-in, with the display name of the settings and no identity
// token. A sign-in answers on the main loop on the next frame; without the runtime's
// stores it faults (kNoStore). disconnect() forgets the account, so the next sign-in makes
// a new one. Nothing here logs the account id.

#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/IdentityProvider.h"
#include "engine/platform/MainLoopQueue.h"

namespace backend {

class LocalIdentityProvider final : public engine::IdentityProvider {
public:
    static constexpr const char* kAccountKey = "standin_account_id";
    static constexpr int kNoStore = 8;  // the fault code when the account cannot be kept

    LocalIdentityProvider(engine::Runtime& rt, std::string displayName);

    void signIn(Completion done) override;
    void signOut() override { signedIn_ = false; }
    void disconnect() override;
    bool signedIn() const override { return signedIn_; }

private:
    std::string accountId();  // the kept id, made on first use; "" when it cannot be kept

    engine::Runtime& rt_;
    engine::MainLoopQueue queue_;
    std::string displayName_;
    bool signedIn_ = false;
};

}  // namespace backend
