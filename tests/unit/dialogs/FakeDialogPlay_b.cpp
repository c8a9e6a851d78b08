/*
 * Registers the views' operations, so "startMonth1day" can be called by name.
 */
#include "FakeDialogPlay_b.h"

namespace bankdialogtest {

ENGINE_OPS(ViewPlay) {
    ops.add("startMonth1day", &ViewPlay::startMonth1day);
}
ENGINE_OPS(MenuView) {}
ENGINE_OPS(MainInfoView) {}

}  // namespace bankdialogtest
