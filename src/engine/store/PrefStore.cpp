/*
 * Reads and writes typed settings as PlainValue records, each tagged with the kind it was written
 * as. Setters tag the value and hand it to the database, while getters read the record back,
 * convert it according to its kind and fall back to the caller's default when nothing is stored or
 * the conversion fails. Booleans are the exception: a stored value of another form gives false,
 * not the default. No value is cached here, so every call goes to the database.
 */
#include "engine/store/PrefStore.h"

#include <string>

#include "engine/store/ValueConversion.h"

namespace engine {
namespace {

// Empty means the value has no 64-bit integer form; both integer getters turn that into their
// default.
std::optional<std::int64_t> asInt64(const PlainValue& v) {
    switch (v.kind) {
        case PlainKind::Int:
            return v.integer;
        case PlainKind::Float:
            return ValueConversion::realToInt64(v.real);
        case PlainKind::Text:
            return ValueConversion::textToInt64(v.text);
    }
    return std::nullopt;
}

PlainValue intValue(std::int64_t i) {
    PlainValue v;
    v.kind = PlainKind::Int;
    v.integer = i;
    return v;
}

}  // namespace

int PrefStore::getInt(std::string_view key, int def) const {
    const auto v = db_.readPlain(key);
    if (!v) return def;
    const auto i = asInt64(*v);
    if (!i) return def;
    // Narrowing is a separate step that can fail: 3000000000 written by setInt64 reads back
    // through getInt64, but gives def here.
    return ValueConversion::toInt32(*i).value_or(def);
}

bool PrefStore::setInt(std::string_view key, int value) {
    return db_.writePlain(key, intValue(value));
}

std::int64_t PrefStore::getInt64(std::string_view key, std::int64_t def) const {
    const auto v = db_.readPlain(key);
    if (!v) return def;
    return asInt64(*v).value_or(def);
}

bool PrefStore::setInt64(std::string_view key, std::int64_t value) {
    return db_.writePlain(key, intValue(value));
}

float PrefStore::getFloat(std::string_view key, float def) const {
    const auto v = db_.readPlain(key);
    if (!v) return def;
    std::optional<double> real;
    switch (v->kind) {
        case PlainKind::Int:
            // A double holds integers exactly only up to 2^53 in magnitude, so larger ones may
            // already be rounded at this point.
            real = static_cast<double>(v->integer);
            break;
        case PlainKind::Float:
            real = v->real;
            break;
        case PlainKind::Text:
            real = ValueConversion::textToReal(v->text);
            break;
    }
    // Still empty when a stored text does not parse as a number.
    if (!real) return def;
    return ValueConversion::realToFloat(*real).value_or(def);
}

bool PrefStore::setFloat(std::string_view key, float value) {
    PlainValue v;
    v.kind = PlainKind::Float;
    // Widening a float to double is exact, so no precision is lost on the way in.
    v.real = static_cast<double>(value);
    return db_.writePlain(key, v);
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
    const auto v = db_.readPlain(key);
    if (!v) return std::string(def);
    switch (v->kind) {
        case PlainKind::Int:
            return std::to_string(v->integer);
        case PlainKind::Float: {
            // Narrowed before formatting so that the text is made from the float: 0.1f is held as
            // about 0.10000000149, and those extra digits belong to the double.
            const auto f = ValueConversion::realToFloat(v->real);
            return f ? ValueConversion::floatToText(*f) : std::string(def);
        }
        case PlainKind::Text:
            return v->text;
    }
    return std::string(def);
}

bool PrefStore::setString(std::string_view key, std::string_view value) {
    PlainValue v;
    // Text stays text even when it looks numeric: "12" is converted only when a numeric getter
    // reads it.
    v.kind = PlainKind::Text;
    v.text = std::string(value);
    return db_.writePlain(key, v);
}

bool PrefStore::getBool(std::string_view key, bool def) const {
    const auto v = db_.readPlain(key);
    if (!v) return def;
    // The default plays no part once a value is found: a stored 2 gives false even with def true.
    return v->kind == PlainKind::Int && v->integer == 1;
}

bool PrefStore::setBool(std::string_view key, bool value) {
    return db_.writePlain(key, intValue(value ? 1 : 0));
}

// True does not promise that a typed getter avoids its default, since the stored value may still
// fail to convert.
bool PrefStore::hasKey(std::string_view key) const {
    return db_.readPlain(key).has_value();
}

bool PrefStore::deleteKey(std::string_view key) {
    return db_.deletePlain(key);
}

}  // namespace engine
