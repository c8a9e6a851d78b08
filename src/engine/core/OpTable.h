#pragma once
// Operation tables: each behaviour class registers its named operations once, in one table
// next to the class, so that game steps can be scheduled by name ("readyToNextTurn" after
// 0.1 s) and message-box callbacks resolve through the same names. A derived class's table
// falls back to its base's.
//
//   class ViewPlay : public BasicView {
//       ENGINE_BEHAVIOUR(ViewPlay, BasicView)
//       void readyToNextTurn();
//   };
//   ENGINE_OPS(ViewPlay) { ops.add("readyToNextTurn", &ViewPlay::readyToNextTurn); }
//
// C++ code names its own operations by member (`callLater(&ViewPlay::readyToNextTurn, 0.1)`),
// which the compiler checks; text names are for texts handed over (callback lists, buttons).

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Behaviour;

struct OpEntry {
    std::string name;                                          // the operation's name
    std::function<void(Behaviour&, const std::string&)> call;  // runs it on an instance
};

// A member function pointer as a table key, so the typed timed calls
// (`callLater(&ViewPlay::readyToNextTurn, 0.1)`) find the entry `ops.add` made for it.
// Equal pointers of one type have equal bytes under the ABIs we build for.
struct OpKey {
    std::type_index type{typeid(void)};
    std::array<unsigned char, 16> bytes{};

    template <class M>
    requires std::is_member_function_pointer_v<M>
    static OpKey of(M fn) {
        static_assert(sizeof(M) <= sizeof(bytes));
        OpKey k;
        k.type = typeid(M);
        std::memcpy(k.bytes.data(), &fn, sizeof(M));
        return k;
    }
    bool operator==(const OpKey&) const = default;
};

class OpTable {
public:
    OpTable(std::string className, const OpTable* parent)
        : className_(std::move(className)), parent_(parent) {}

    const OpEntry* find(std::string_view name) const;  // this class first, then its bases
    const OpEntry* find(const OpKey& key) const;       // the entry added for that member
    const std::string& className() const { return className_; }
    const OpTable* parent() const { return parent_; }
    std::size_t ownSize() const { return ops_.size(); }

    // Adds an operation. A name already in this class's own table is a contract violation
    // and keeps the first entry (a derived class replacing a base's operation is fine).
    void addEntry(std::string name, std::function<void(Behaviour&, const std::string&)> fn,
                  const OpKey* key = nullptr);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    struct KeyHash {
        std::size_t operator()(const OpKey& k) const;
    };
    std::string className_;
    const OpTable* parent_;
    std::unordered_map<std::string, OpEntry, Hash, std::equal_to<>> ops_;  // nodes are stable
    std::unordered_map<OpKey, const OpEntry*, KeyHash> byKey_;
};

// The builder handed to ENGINE_OPS: member functions with no argument or one text argument.
template <class T>
class OpTableBuilder {
public:
    explicit OpTableBuilder(OpTable& t) : table_(t) {}

    template <class C>
    void add(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        const OpKey key = OpKey::of(fn);
        table_.addEntry(
            std::move(name), [fn](Behaviour& b, const std::string&) { (static_cast<T&>(b).*fn)(); },
            &key);
    }
    template <class C>
    void add(std::string name, void (C::*fn)(const std::string&)) {
        static_assert(std::is_base_of_v<C, T>);
        const OpKey key = OpKey::of(fn);
        table_.addEntry(
            std::move(name),
            [fn](Behaviour& b, const std::string& arg) { (static_cast<T&>(b).*fn)(arg); }, &key);
    }
    template <class C>
    void add(std::string name, void (C::*fn)(std::string)) {
        static_assert(std::is_base_of_v<C, T>);
        const OpKey key = OpKey::of(fn);
        table_.addEntry(
            std::move(name),
            [fn](Behaviour& b, const std::string& arg) { (static_cast<T&>(b).*fn)(arg); }, &key);
    }
    // Any callable taking T& (for operations whose C++ signature differs from the name's).
    void addFn(std::string name, std::function<void(T&, const std::string&)> fn) {
        table_.addEntry(std::move(name),
                        [fn = std::move(fn)](Behaviour& b, const std::string& arg) {
                            fn(static_cast<T&>(b), arg);
                        });
    }

    static OpTable build(const char* className, const OpTable* parent,
                         void (*reg)(OpTableBuilder&)) {
        OpTable t(className, parent);
        OpTableBuilder b(t);
        reg(b);
        return t;
    }

private:
    OpTable& table_;
};

}  // namespace engine

// Declares the class name, the base and the operation table of a behaviour class.
// Leaves the access at public.
#define ENGINE_BEHAVIOUR(Class, Base)                 \
public:                                               \
    using Super = Base;                               \
    static constexpr const char* kClassName = #Class; \
    const char* className() const override {          \
        return kClassName;                            \
    }                                                 \
    static const ::engine::OpTable& opTable();        \
    const ::engine::OpTable& ops() const override {   \
        return Class::opTable();                      \
    }

// Defines the operation table of a class; the body registers with `ops.add(...)`.
#define ENGINE_OPS(Class)                                                              \
    static void engineRegisterOps_##Class(::engine::OpTableBuilder<Class>& ops);       \
    const ::engine::OpTable& Class::opTable() {                                        \
        static const ::engine::OpTable table = ::engine::OpTableBuilder<Class>::build( \
            #Class, &Class::Super::opTable(), &engineRegisterOps_##Class);             \
        return table;                                                                  \
    }                                                                                  \
    static void engineRegisterOps_##Class([[maybe_unused]] ::engine::OpTableBuilder<Class>& ops)
