#pragma once
// Services that layers above the core hang on the runtime (stores, resources, the HTTP
// client, the phone-service stand-ins). They are destroyed with the runtime, in reverse
// order of registration, after the scene.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// A small number per service type, given on first use: the lookup is an index, since
// views ask for their services on every GUI pass.
inline std::atomic<std::size_t> nextServiceSlot{0};
template <class T>
inline const std::size_t serviceSlot = nextServiceSlot++;
}  // namespace detail

class Services {
public:
    Services() = default;
    ~Services() { clear(); }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    template <class T>
    T& set(std::unique_ptr<T> s) {
        T& ref = *s;
        remove<T>();
        auto holder =
            std::shared_ptr<void>(s.release(), [](void* p) { delete static_cast<T*>(p); });
        const std::size_t slot = detail::serviceSlot<T>;
        if (slot >= index_.size()) index_.resize(slot + 1, kNone);
        index_[slot] = order_.size();
        order_.push_back(std::move(holder));
        return ref;
    }
    template <class T>
    T* find() const {
        const std::size_t slot = detail::serviceSlot<T>;
        if (slot >= index_.size() || index_[slot] == kNone) return nullptr;
        return static_cast<T*>(order_[index_[slot]].get());
    }
    template <class T>
    T& get() const {  // the caller knows it was set: a missing one stops the program
        T* p = find<T>();
        if (p == nullptr) [[unlikely]]
            std::abort();
        return *p;
    }
    template <class T>
    void remove() {
        const std::size_t slot = detail::serviceSlot<T>;
        if (slot >= index_.size() || index_[slot] == kNone) return;
        order_[index_[slot]].reset();
        index_[slot] = kNone;
    }
    void clear() {
        // Last registered first; a destructor that looks a service up finds only the ones
        // still there.
        while (!order_.empty()) {
            const std::size_t at = order_.size() - 1;
            for (std::size_t& i : index_)
                if (i == at) i = kNone;
            order_.back().reset();
            order_.pop_back();
        }
        index_.clear();
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::shared_ptr<void>> order_;  // in the order of registration
    std::vector<std::size_t> index_;            // by service slot: the place in order_
};

}  // namespace engine
