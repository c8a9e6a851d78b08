#include "engine/core/OpTable.h"

namespace engine {

const OpEntry* OpTable::find(std::string_view name) const {
    for (const OpTable* t = this; t != nullptr; t = t->parent_) {
        auto it = t->ops_.find(name);
        if (it != t->ops_.end()) return &it->second;
    }
    return nullptr;
}

void OpTable::addEntry(std::string name, std::function<void(Behaviour&, const std::string&)> fn) {
    OpEntry e{name, std::move(fn)};
    ops_.insert_or_assign(std::move(name), std::move(e));
}

}  // namespace engine
