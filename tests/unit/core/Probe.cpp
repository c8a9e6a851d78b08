/*
 * Binds operation names to methods; ProbeChild lists only its own, since Probe's are inherited.
 */
#include "Probe.h"

namespace test {

ENGINE_OPS(Probe) {
    ops.add("tick", &Probe::tick);
    ops.add("tock", &Probe::tock);
    ops.add("echo", &Probe::echo);
    ops.add("selfDestruct", &Probe::selfDestruct);
    ops.add("stopRepeat", &Probe::stopRepeat);
}

ENGINE_OPS(ProbeChild) {
    ops.add("childOnly", &ProbeChild::childOnly);
}

}  // namespace test
