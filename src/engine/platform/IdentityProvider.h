#pragma once
// The identity provider of the sign-in: signIn() ends, on the main loop and on a later
// frame, in one of three ways: a user (id, display name, identity token), a fault (a
// status code and a message), or a cancellation. Implementations never log the account
// id or the token.

#include <functional>
#include <string>

namespace engine {

struct SignInResult {
    enum class Status { Ok, Fault, Cancelled };
    Status status = Status::Fault;
    std::string userId;       // Ok: the account id
    std::string displayName;  // Ok
    std::string idToken;      // Ok: empty when the provider issues none
    int code = 0;             // Fault: the status code
    std::string message;      // Fault: what went wrong
};

const char* signInStatusName(SignInResult::Status status);  // "ok", "fault", "cancelled"

class IdentityProvider {
public:
    using Completion = std::function<void(const SignInResult&)>;
    virtual ~IdentityProvider() = default;

    virtual void signIn(Completion done) = 0;
    virtual void signOut() = 0;     // ends the session
    virtual void disconnect() = 0;  // ends it and forgets the account on this device
    virtual bool signedIn() const = 0;
};

}  // namespace engine
