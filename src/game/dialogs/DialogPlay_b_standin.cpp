// The play controller pointer of the dialogs, until the controller's own definition lands.

#include "engine/core/Runtime.h"
#include "game/dialogs/DialogPlay.h"

namespace game {

DialogPlay* DialogPlay::play = nullptr;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("dialogs.DialogPlay", [] { DialogPlay::play = nullptr; });
    return true;
}();
}  // namespace

}  // namespace game
