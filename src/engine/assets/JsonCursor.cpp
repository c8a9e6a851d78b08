/*
 * Walks a JSON array from front to back, converting one item per call. The typed readers all go
 * through next(), the one place that moves pos_, so an item is used up even when it has no reading
 * of the asked kind, and the items after it stay in step.
 */
#include "engine/assets/JsonCursor.h"

#include <limits>

namespace engine {

JsonCursor::JsonCursor(const JsonValue& list) : JsonCursor(&list) {}

// Anything but an array becomes null here, so remaining() has a single case to test.
JsonCursor::JsonCursor(const JsonValue* list) : list_(list && list->is_array() ? list : nullptr) {}

const JsonValue* JsonCursor::next() {
    if (atEnd()) return nullptr;
    // Points into the caller's list; nothing is copied.
    return &(*list_)[pos_++];
}

std::size_t JsonCursor::remaining() const {
    if (!list_) return 0;
    const std::size_t size = list_->size();
    // The comparison keeps the unsigned subtraction from wrapping if the list has shrunk since.
    return pos_ < size ? size - pos_ : 0;
}

int JsonCursor::nextInt() {
    const JsonValue* item = next();
    return item ? jsonInt(*item, 0) : 0;
}

std::int64_t JsonCursor::nextInt64() {
    const JsonValue* item = next();
    return item ? jsonInt64(*item, 0) : 0;
}

float JsonCursor::nextFloat() {
    // Narrowing a double outside the float range is undefined, so clamp first.
    constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
    const double d = nextDouble();
    if (d > kMax) return std::numeric_limits<float>::max();
    if (d < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(d);  // NaN stays NaN
}

double JsonCursor::nextDouble() {
    const JsonValue* item = next();
    return item ? jsonDouble(*item, 0.0) : 0.0;
}

bool JsonCursor::nextBool() {
    const JsonValue* item = next();
    return item ? jsonBool(*item, false) : false;
}

std::string JsonCursor::nextText() {
    const JsonValue* item = next();
    return item ? jsonText(*item) : std::string();
}

const JsonValue* JsonCursor::nextValue() {
    return next();
}

}  // namespace engine
