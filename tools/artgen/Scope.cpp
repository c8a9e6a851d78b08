#include "Scope.h"

namespace artgen {

const Value* Scope::find(const std::string& name) const {
    for (const Scope* s = this; s != nullptr; s = s->parent_) {
        auto it = s->vars_.find(name);
        if (it != s->vars_.end()) return &it->second;
    }
    return nullptr;
}

}  // namespace artgen
