/*
 * Answers the locale and permission calls through the main-loop queue, so a reply comes after the
 * call has returned.
 */
#include "backend/standin/StandinSystemBridge.h"

#include "engine/platform/EngineMessage.h"

namespace backend {

StandinSystemBridge::StandinSystemBridge(engine::Runtime& rt, std::string locale)
    : rt_(rt), queue_(rt), locale_(std::move(locale)) {}

void StandinSystemBridge::getLocale(const std::string& receiver) {
    if (locale_.empty()) return;  // as a phone that does not answer
    // The receiver's name is copied, since the caller's string may be gone when the queue runs.
    queue_.post([this, receiver] {
        engine::sendEngineMessage(rt_.scene(), receiver, "getLocale", locale_);
    });
}

void StandinSystemBridge::requestPermission(const std::string&, std::function<void(bool)> answer) {
    if (answer) queue_.post([answer = std::move(answer)] { answer(true); });
}

}  // namespace backend
