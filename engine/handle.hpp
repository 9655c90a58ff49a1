// A link to a component of another object that cannot dangle: it reads
// nullptr once the component is destroyed (its object removed, the
// component taken off, the scene unloaded), so a component may keep one
// across frames where a raw pointer would outlive what it points to.
#pragma once
#include <cstddef>
#include <memory>

#include "engine/component.hpp"

namespace fd {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* component) : ptr_(component) {
        if (component) life_ = component->lifeToken();
    }

    // The component, or nullptr when it is gone (or none was linked).
    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Handle(); }
    friend bool operator==(const Handle& h, std::nullptr_t) { return h.get() == nullptr; }
    friend bool operator==(const Handle& h, const T* p) { return h.get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const char> life_;
};

}  // namespace fd
