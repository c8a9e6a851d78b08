/*
 * Looks names, text tables and colours up along the chain of parent scopes, from the innermost
 * outwards, stopping at the first hit.
 */
#include "Scope.h"

namespace artgen {

const Value* Scope::find(const std::string& name) const {
    for (const Scope* s = this; s != nullptr; s = s->parent_) {
        auto it = s->vars_.find(name);
        if (it != s->vars_.end()) return &it->second;
    }
    return nullptr;
}

const TextTables* Scope::texts() const {
    for (const Scope* s = this; s != nullptr; s = s->parent_)
        if (s->texts_ != nullptr) return s->texts_;
    return nullptr;
}

std::set<std::string>* Scope::textUse() const {
    for (const Scope* s = this; s != nullptr; s = s->parent_)
        if (s->textUse_ != nullptr) return s->textUse_;
    return nullptr;
}

std::optional<Colour> Scope::colourOf(const Value& v) const {
    if (v.isColour()) return v.asColour();
    if (!v.isText()) return std::nullopt;
    Colour c;
    if (Colour::parseHex(v.asText(), c)) return c;
    // The nearest variable of that name decides: if it is not a colour, the result is empty even
    // when an outer scope has a colour under it.
    if (const Value* p = find(v.asText()); p != nullptr && p->isColour()) return p->asColour();
    return std::nullopt;
}

}  // namespace artgen
