/*
 * Gives a sign-in status as a literal text, with "?" for a value outside the enumerators.
 */
#include "engine/platform/IdentityProvider.h"

namespace engine {

const char* signInStatusName(SignInResult::Status status) {
    switch (status) {
        case SignInResult::Status::Ok:
            return "ok";
        case SignInResult::Status::Fault:
            return "fault";
        case SignInResult::Status::Cancelled:
            return "cancelled";
    }
    return "?";
}

}  // namespace engine
