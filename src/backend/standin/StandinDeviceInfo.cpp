/*
 * Gathers the device facts from uname, the environment's locale and an id kept in the plain store.
 * read() asks the store first and calls newDeviceId() when no id comes back, so a later run that
 * finds the stored id repeats it.
 */
#include "backend/standin/StandinDeviceInfo.h"

#include <sys/utsname.h>

#include <random>

#include "engine/platform/Locale.h"
#include "engine/store/Stores.h"

namespace backend {

std::string StandinDeviceInfo::newDeviceId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device rd;
    std::uint8_t b[16];
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t r = rd();
        for (int k = 0; k < 4; ++k) b[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    // Just the top bits change: a b[6] of 0xA7 becomes 0x47, so the third group of the text starts
    // with 4.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string s;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += kHex[b[i] >> 4];
        s += kHex[b[i] & 0xF];
    }
    return s;
}

engine::DeviceInfo StandinDeviceInfo::read(engine::Runtime& rt) {
    engine::DeviceInfo d;
    utsname u{};
    if (uname(&u) == 0) {
        d.os = std::string(u.sysname) + " " + u.release;
        d.device = std::string("PC ") + u.machine;
    } else {
        d.os = "Linux";
        d.device = "PC";
    }
    d.locale = engine::localeFromEnvironment();
    auto* stores = rt.services().find<engine::Stores>();
    if (stores != nullptr) d.did = stores->plain().getString(kDeviceIdKey);
    // An absent store and an empty stored id both lead here.
    if (d.did.empty()) {
        d.did = newDeviceId();
        if (stores != nullptr) stores->plain().setString(kDeviceIdKey, d.did);
    }
    return d;
}

}  // namespace backend
