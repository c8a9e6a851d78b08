/*
 * Gives this install one lasting account without asking the player anything. signIn posts a task
 * that calls accountId, which reads the sealed store or makes and saves an id, and the result goes
 * to the completion; disconnect deletes the key that accountId reads.
 */
#include "backend/standin/LocalIdentityProvider.h"

#include <random>

#include "engine/store/Stores.h"

namespace backend {

LocalIdentityProvider::LocalIdentityProvider(engine::Runtime& rt, std::string displayName)
    : rt_(rt), queue_(rt), displayName_(std::move(displayName)) {}

std::string LocalIdentityProvider::accountId() {
    auto* stores = rt_.services().find<engine::Stores>();
    if (stores == nullptr) return {};
    std::string id = stores->sealed().getString(kAccountKey);
    if (!id.empty()) return id;
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device rd;  // the system's entropy (getrandom)
    id = "local-";
    // Eight draws of four digits make 32; a draw's low 16 bits are used, lowest digit first, so
    // one ending in ABCD adds "dcba".
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t r = rd();
        for (int k = 0; k < 4; ++k) id += kHex[(r >> (k * 4)) & 0xF];
    }
    // An id that was not saved is not handed out, since the next sign-in would make another.
    if (!stores->sealed().setString(kAccountKey, id)) return {};
    return id;
}

void LocalIdentityProvider::signIn(Completion done) {
    queue_.post([this, done = std::move(done)] {
        engine::SignInResult r;
        const std::string id = accountId();
        if (id.empty()) {
            r.status = engine::SignInResult::Status::Fault;
            r.code = kNoStore;
            r.message = "the local account cannot be kept";
        } else {
            r.status = engine::SignInResult::Status::Ok;
            r.userId = id;
            r.displayName = displayName_;
            // Set before done runs, so the completion already sees signedIn() true.
            signedIn_ = true;
        }
        if (done) done(r);
    });
}

void LocalIdentityProvider::disconnect() {
    signedIn_ = false;
    if (auto* stores = rt_.services().find<engine::Stores>())
        stores->sealed().deleteKey(kAccountKey);
}

}  // namespace backend
