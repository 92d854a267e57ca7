// A small owning pointer to a reference-counted object: copying takes a reference,
// destruction and reset give it back.
#pragma once

#include <utility>

namespace platform::com {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    // Shares an object: takes a reference of its own.
    explicit Ref(T* object) : pointer(object)
    {
        if (pointer)
            pointer->addRef();
    }

    // Takes over a reference the caller already holds (a new object's first one).
    static Ref adopt(T* object)
    {
        Ref result;
        result.pointer = object;
        return result;
    }

    Ref(const Ref& other) : Ref(other.pointer) {}
    Ref(Ref&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}

    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get()))
    {
    }

    Ref& operator=(Ref other) noexcept
    {
        std::swap(pointer, other.pointer);
        return *this;
    }

    ~Ref() { reset(); }

    // Gives the reference back and holds nothing.
    void reset()
    {
        if (T* old = std::exchange(pointer, nullptr))
            old->release();
    }

    // Hands the reference to the caller, who must release it.
    T* detach() { return std::exchange(pointer, nullptr); }

    T* get() const { return pointer; }
    T* operator->() const { return pointer; }
    T& operator*() const { return *pointer; }
    explicit operator bool() const { return pointer != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.pointer == b.pointer; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.pointer == nullptr; }

private:
    T* pointer = nullptr;
};

// Creates a counted object whose only reference the returned pointer holds.
template <class T, class... Args>
Ref<T> makeRef(Args&&... args)
{
    return Ref<T>::adopt(new T(std::forward<Args>(args)...));
}

} // namespace platform::com
