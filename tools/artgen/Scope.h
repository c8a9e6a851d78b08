#pragma once
// Variables of the recipe language. Scopes chain to the scope they were opened in: a
// component sees its own parameters first, then whatever its caller sees, then the
// globals (palette and constants). That dynamic chain lets a character's looks, set once
// for a frame, reach every part drawn for it without being passed down by hand.

#include <map>
#include <optional>
#include <set>
#include <string>

#include "Value.h"

namespace artgen {

class TextTables;

class Scope {
public:
    explicit Scope(const Scope* parent = nullptr) : parent_(parent) {}

    void set(const std::string& name, Value v) { vars_[name] = std::move(v); }
    const Value* find(const std::string& name) const;  // this scope, then the chain; null if none
    // The colour `v` stands for: a colour, a hex text ("#RGB" ...) or the name of a colour
    // variable; nothing for anything else.
    std::optional<Colour> colourOf(const Value& v) const;
    const Scope* parent() const { return parent_; }

    // The text tables the recipes read (msg(), textline()), set on the globals; and where a
    // picture's drawing notes the tables it read, set on the picture's scope. The nearest
    // scope of the chain that has one gives it; null when none has.
    void setTexts(const TextTables* texts) { texts_ = texts; }
    void setTextUse(std::set<std::string>* use) { textUse_ = use; }
    const TextTables* texts() const;
    std::set<std::string>* textUse() const;

private:
    const Scope* parent_;
    const TextTables* texts_ = nullptr;
    std::set<std::string>* textUse_ = nullptr;
    std::map<std::string, Value> vars_;
};

}  // namespace artgen
