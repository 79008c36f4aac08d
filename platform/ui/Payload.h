#pragma once
// A heap block that travels with a message. The message's event owns it and
// frees it when the event is destroyed, whether a window took the message or
// the window was already gone; a handler that keeps the block takes it.
#include <memory>
#include <type_traits>

namespace platform::ui {

class Payload {
public:
    Payload() = default;
    template <typename T>
    explicit Payload(std::unique_ptr<T> block)
        : block_(block.release(), [](void* p) { delete static_cast<std::remove_extent_t<T>*>(p); }) {}
    template <typename T>
    explicit Payload(std::unique_ptr<T[]> block)
        : block_(block.release(), [](void* p) { delete[] static_cast<T*>(p); }) {}

    void* Get() const { return block_.get(); }
    template <typename T>
    T* As() const { return static_cast<T*>(block_.get()); }
    explicit operator bool() const { return block_ != nullptr; }

private:
    std::unique_ptr<void, void (*)(void*)> block_{nullptr, [](void*) {}};
};

}  // namespace platform::ui
