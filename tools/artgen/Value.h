#pragma once
// The values of the recipe language: numbers, texts, colours and paints (a colour or a
// gradient). Truth is a number: 0 is false, anything else true.

#include <string>
#include <utility>
#include <vector>

namespace artgen {

// Straight (not premultiplied) colour, channels 0..1.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    static bool parseHex(const std::string& text, Colour& out);  // "#RGB", "#RRGGBB", "#RRGGBBAA"
    Colour mixedWith(const Colour& other, double t) const;       // t = 0: this, 1: other
    std::string hex() const;                                     // "#RRGGBBAA"
};

// A gradient: linear from (x0, y0) to (x1, y1), or radial around (x0, y0) out to radius r1.
struct Gradient {
    bool radial = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, r1 = 0;
    std::vector<std::pair<double, Colour>> stops;  // offset 0..1, colour
};

class Value {
public:
    enum class Kind { Number, Text, Colour, Gradient };

    Value() = default;
    static Value number(double v);
    static Value text(std::string s);
    static Value colour(const Colour& c);
    static Value gradient(Gradient g);

    Kind kind() const { return kind_; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isColour() const { return kind_ == Kind::Colour; }
    bool isGradient() const { return kind_ == Kind::Gradient; }

    double asNumber() const { return number_; }
    const std::string& asText() const { return text_; }
    const Colour& asColour() const { return colour_; }
    const Gradient& asGradient() const { return gradient_; }

    bool truthy() const;                // numbers: not 0; texts: not empty; others true
    std::string display() const;        // how it reads in a text: 3, 2.5, abc, #RRGGBBAA
    bool sameAs(const Value& o) const;  // equality of kind and content
    static const char* kindName(Kind k);

private:
    Kind kind_ = Kind::Number;
    double number_ = 0;
    std::string text_;
    Colour colour_;
    Gradient gradient_;
};

}  // namespace artgen
