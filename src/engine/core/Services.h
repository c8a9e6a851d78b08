#pragma once
// Services that layers above the core hang on the runtime (stores, resources, the HTTP
// client, the phone-service stand-ins). They are destroyed with the runtime, in reverse
// order of registration, after the scene.

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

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
        index_[std::type_index(typeid(T))] = order_.size();
        order_.push_back({std::type_index(typeid(T)), std::move(holder)});
        return ref;
    }
    template <class T>
    T* find() const {
        auto it = index_.find(std::type_index(typeid(T)));
        return it == index_.end() ? nullptr : static_cast<T*>(order_[it->second].second.get());
    }
    template <class T>
    T& get() const {
        return *find<T>();
    }  // the caller knows it was set
    template <class T>
    void remove() {
        auto it = index_.find(std::type_index(typeid(T)));
        if (it == index_.end()) return;
        order_[it->second].second.reset();
        index_.erase(it);
    }
    void clear() {
        while (!order_.empty()) {
            order_.back().second.reset();
            order_.pop_back();
        }
        index_.clear();
    }

private:
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> order_;
    std::unordered_map<std::type_index, std::size_t> index_;
};

}  // namespace engine
