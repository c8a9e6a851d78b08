#pragma once
// Reads a record stored as a JSON list, item by item, in the order it was written. The
// order of writing and reading is the whole format: readers never look items up by
// position. A cursor past the end yields 0, false, empty text or no value, so a record
// that gained items at its end still reads data written before those items existed.
// Each item is read through the jsonInt/jsonBool/jsonText readers of Json.h, so an item
// that does not hold the asked kind also gives the default.
//
//   JsonCursor c(list);
//   version = c.nextText();
//   money = c.nextInt64();
//   JsonCursor seat(c.nextValue());  // a nested record; none reads as an empty list

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/Json.h"

namespace engine {

class JsonCursor {
public:
    // Reads `list`, which must outlive the cursor; a value that is not an array reads as
    // an empty list.
    explicit JsonCursor(const JsonValue& list);
    // As above; null reads as an empty list (a nested record that was never written).
    explicit JsonCursor(const JsonValue* list);
    JsonCursor(JsonValue&&) = delete;  // a temporary list would die before the cursor

    int nextInt();                 // whole number clamped to int32; 0 when exhausted
    std::int64_t nextInt64();      // whole number; 0 when exhausted
    float nextFloat();             // number clamped to the float range; 0 when exhausted
    double nextDouble();           // number; 0 when exhausted
    bool nextBool();               // true/false, "True"/"False", 1/0; false when exhausted
    std::string nextText();        // the item's text form; "" when exhausted
    const JsonValue* nextValue();  // the item itself; null when exhausted

    std::size_t remaining() const;                   // items not read yet
    bool atEnd() const { return remaining() == 0; }  // every item read

private:
    const JsonValue* next();  // the next item and advance, or null

    const JsonValue* list_ = nullptr;  // an array, or null
    std::size_t pos_ = 0;              // index of the next item
};

}  // namespace engine
