/*
 * Passes shell requests on by method name to an Android activity, with onAndroid() as the gate in
 * front of each one. Off Android the requests return silently; on Android they reach
 * connectToAndroidActivity, which logs the name and reports failure. The request methods drop that
 * result, so their callers get no sign of it.
 */
#include "game/shell/AdBinding.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace game {

// Also false when there is no current Runtime or it has no Platform service, so requests made that
// early are skipped.
bool AdBinding::onAndroid() {
    engine::Runtime* rt = engine::Runtime::current();
    const engine::Platform* p = rt != nullptr ? rt->services().find<engine::Platform>() : nullptr;
    return p != nullptr && p->facts.isAndroid;
}

// The argument list is ignored; only the method name reaches the log.
bool AdBinding::connectToAndroidActivity(const std::string& method,
                                         const std::vector<std::string>&) {
    // This build has no bridge to an Android activity, whatever the facts say.
    engine::logInfo("AdBinding: no Android activity for " + method);
    return false;
}

void AdBinding::SetCallBackHandler(const std::string& className) {
    if (onAndroid()) connectToAndroidActivity("setCallBackHandler", {className});
}
void AdBinding::checkGameBackgroundMusic() {
    if (onAndroid()) connectToAndroidActivity("checkGameBackgroundMusic");
}
void AdBinding::exitGame() {
    if (onAndroid()) connectToAndroidActivity("exitGame");
}
void AdBinding::exitGame91() {
    if (onAndroid()) connectToAndroidActivity("exitGame91");
}
void AdBinding::enter91BBS() {
    if (onAndroid()) connectToAndroidActivity("enter91BBS");
}
void AdBinding::moreGames() {
    if (onAndroid()) connectToAndroidActivity("moreGames");
}
void AdBinding::go91Center() {
    if (onAndroid()) connectToAndroidActivity("go91Center");
}
void AdBinding::go91Feedback() {
    if (onAndroid()) connectToAndroidActivity("go91Feedback");
}

}  // namespace game
