/*
 * Looks up operations by name or by member pointer, from a class's own table up through its bases.
 * Each table owns its entries in ops_, while byKey_ only points into them, so an entry must not be
 * removed while its key remains.
 */
#include "engine/core/OpTable.h"

#include "engine/core/Log.h"

namespace engine {

std::size_t OpTable::KeyHash::operator()(const OpKey& k) const {
    const std::string_view raw(reinterpret_cast<const char*>(k.bytes.data()), k.bytes.size());
    return std::hash<std::string_view>{}(raw) ^ (k.type.hash_code() * 31);
}

const OpEntry* OpTable::find(std::string_view name) const {
    for (const OpTable* t = this; t != nullptr; t = t->parent_) {
        auto it = t->ops_.find(name);
        if (it != t->ops_.end()) return &it->second;
    }
    return nullptr;
}

// The key finds the registered name, then the search by name starts again at this table. A base
// member looked up through a derived table can thus yield the derived entry.
const OpEntry* OpTable::find(const OpKey& key) const {
    for (const OpTable* t = this; t != nullptr; t = t->parent_) {
        auto it = t->byKey_.find(key);
        if (it == t->byKey_.end()) continue;
        // A derived class that registered the same name again replaces the base's entry.
        const OpEntry* byName = find(it->second->name);
        return byName != nullptr ? byName : it->second;
    }
    return nullptr;
}

void OpTable::addEntry(std::string name, std::function<void(Behaviour&, const std::string&)> fn,
                       const OpKey* key) {
    if (ops_.find(name) != ops_.end()) {
        contractViolation(className_ + " registers the operation \"" + name + "\" twice");
        return;
    }
    // Copies the name into the entry before the next line moves it into the map's key.
    OpEntry e{name, std::move(fn)};
    auto [it, added] = ops_.emplace(std::move(name), std::move(e));
    if (key != nullptr)
        byKey_.emplace(*key, &it->second);  // a second name for one member keeps the first
}

}  // namespace engine
