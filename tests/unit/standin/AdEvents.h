/*
 * One listener fills two parallel lists, the raw events and their text, so tests can compare
 * order, frame or payload.
 */
#pragma once
// Records an advert service's events as "event@frame" lines ("closed@12").

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/AdService.h"

namespace test {

struct AdEvents {
    std::vector<std::string> lines;
    std::vector<engine::AdEvent> events;
    void attach(engine::AdService& ads, engine::Runtime& rt) {
        // The listener holds this and rt by reference, so both must stay in place while events can
        // still arrive.
        ads.setListener([this, &rt](const engine::AdEvent& e) {
            events.push_back(e);
            lines.push_back(std::string(engine::adEventName(e.kind)) + "@" +
                            std::to_string(rt.clock().frame()));
        });
    }
    // Drops the frame numbers for tests that check order alone.
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.emplace_back(engine::adEventName(e.kind));
        return out;
    }
};

}  // namespace test
