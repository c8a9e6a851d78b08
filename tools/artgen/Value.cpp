/*
 * Implements the recipe values: colours read from and written as hex, and a Value holding one of
 * four kinds. Each factory sets the kind and its matching field and leaves the others at their
 * defaults, and truthy(), display() and sameAs() switch on the kind to pick the field that counts.
 * hex() serves both display and comparison of colours, so two colours are equal when they read the
 * same.
 */
#include "Value.h"

#include <cmath>
#include <cstdio>

#include "engine/core/TextUtil.h"

namespace artgen {

using engine::hexDigitValue;

bool Colour::parseHex(const std::string& text, Colour& out) {
    if (text.empty() || text[0] != '#') return false;
    const std::string h = text.substr(1);
    // Digits are checked before any conversion, and out is written only on success, so a caller's
    // default survives a bad text.
    for (char c : h)
        if (hexDigitValue(c) < 0) return false;
    auto byte = [&](std::size_t i) {
        return (hexDigitValue(h[i]) * 16 + hexDigitValue(h[i + 1])) / 255.0;
    };
    if (h.size() == 3) {
        // One digit over 15 equals the doubled digit over 255: "8" gives 8/15 and "88" gives
        // 136/255, both 0.533.
        out = {hexDigitValue(h[0]) / 15.0, hexDigitValue(h[1]) / 15.0, hexDigitValue(h[2]) / 15.0,
               1};
        return true;
    }
    if (h.size() == 6 || h.size() == 8) {
        out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0};
        return true;
    }
    return false;
}

Colour Colour::mixedWith(const Colour& o, double t) const {
    // Alpha is mixed like the other channels. t is not clamped, so values outside 0..1 run past
    // either colour.
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

std::string Colour::hex() const {
    auto ch = [](double v) {
        // Clamping first keeps each channel within two hex digits; 0.5 becomes 127.5, rounded to
        // 128, "80".
        const long n = std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255.0);
        return static_cast<unsigned>(n);
    };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", ch(r), ch(g), ch(b), ch(a));
    return buf;
}

Value Value::number(double v) {
    Value x;
    x.kind_ = Kind::Number;
    x.number_ = v;
    return x;
}

Value Value::text(std::string s) {
    Value x;
    x.kind_ = Kind::Text;
    x.text_ = std::move(s);
    return x;
}

Value Value::colour(const Colour& c) {
    Value x;
    x.kind_ = Kind::Colour;
    x.colour_ = c;
    return x;
}

Value Value::gradient(Gradient g) {
    Value x;
    x.kind_ = Kind::Gradient;
    x.gradient_ = std::move(g);
    return x;
}

bool Value::truthy() const {
    switch (kind_) {
        case Kind::Number:
            return number_ != 0;
        case Kind::Text:
            return !text_.empty();
        default:
            return true;
    }
}

std::string Value::display() const {
    switch (kind_) {
        case Kind::Number: {
            // Whole numbers lose their decimals, so 3.0 reads "3" and 2.5 reads "2.5". The bound
            // keeps the cast well inside the range of long long.
            if (std::isfinite(number_) && number_ == std::floor(number_) &&
                std::fabs(number_) < 1e15)
                return std::to_string(static_cast<long long>(number_));
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.6g", number_);
            return buf;
        }
        case Kind::Text:
            return text_;
        case Kind::Colour:
            return colour_.hex();
        case Kind::Gradient:
            return "<gradient>";
    }
    return {};
}

bool Value::sameAs(const Value& o) const {
    // There is no conversion between kinds: the number 3 differs from the text "3".
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case Kind::Number:
            return number_ == o.number_;
        case Kind::Text:
            return text_ == o.text_;
        case Kind::Colour:
            // Compared after rounding to 8 bits, so 0.5 and 0.501 are the same channel value.
            return colour_.hex() == o.colour_.hex();
        case Kind::Gradient:
            // A gradient equals nothing, not even itself.
            return false;
    }
    return false;
}

const char* Value::kindName(Kind k) {
    switch (k) {
        case Kind::Number:
            return "a number";
        case Kind::Text:
            return "a text";
        case Kind::Colour:
            return "a colour";
        case Kind::Gradient:
            return "a gradient";
    }
    return "?";
}

}  // namespace artgen
