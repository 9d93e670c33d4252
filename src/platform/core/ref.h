#pragma once
// Ref<T>: a weak, checked handle to a GameObject or Component. It reads empty
// as soon as its target is destroyed, so holding one across frames is safe.
// Raw pointers may only live within one call.

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "platform/core/object.h"

namespace platform {

// A handle to U converts to a handle to T when U* does to T*.
template <class U, class T>
concept PointsInto = std::is_convertible_v<U*, T*>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target), _life(target ? target->lifeId() : LifeId{}) {}
    Ref(T& target) : Ref(&target) {}

    template <PointsInto<T> U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr once it has been destroyed.
    T* Get() const { return (_target && LifeTable::IsAlive(_life)) ? _target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* target = Get();
        assert(target && "Ref used after its target was destroyed");
        return target;
    }
    T& operator*() const { return *operator->(); }

    template <class U>
    Ref<U> Cast() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    void Reset() { *this = Ref(); }

    // Handles compare by target identity; two empty handles are equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _target = nullptr;
    LifeId _life{};
};

}  // namespace platform
