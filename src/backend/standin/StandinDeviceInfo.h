#pragma once
// What this computer says about itself in server requests: the operating system and its
// release ("Linux 6.1.0"), the machine ("PC x86_64"), a random id made once per install
// and kept in the plain preferences under kDeviceIdKey (a UUID; never /etc/machine-id),
// and the locale of the environment.

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace backend {

class StandinDeviceInfo {
public:
    static constexpr const char* kDeviceIdKey = "device_uid";

    // Reads (and on first use makes) the install's id from the runtime's stores; without
    // stores the id is made for this run only.
    static engine::DeviceInfo read(engine::Runtime& rt);
    static std::string newDeviceId();  // a random version-4 UUID
};

}  // namespace backend
