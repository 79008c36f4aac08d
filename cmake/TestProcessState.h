#pragma once
// Process-wide state the tests change: flags, settings records, the install
// folder. Each folder's tests/state/ registers its own pieces; the test main
// takes them all before every suite and every test and puts them back after,
// so an assertion that fails half-way through a test leaves nothing behind.
#include <atomic>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace teststate {

// Takes a piece's value now; the function it returns puts that value back.
using PutBack = std::function<void()>;
using Take = std::function<PutBack()>;

void Register(Take take);

// Every registered piece, as one snapshot.
class Snapshot {
public:
    Snapshot();
    // Puts every piece back, the last registered first.
    void Restore() const;
    size_t Size() const { return putBacks_.size(); }

private:
    std::vector<PutBack> putBacks_;
};

template <class T>
struct IsAtomic : std::false_type {};
template <class T>
struct IsAtomic<std::atomic<T>> : std::true_type {};

template <class T>
PutBack KeepValue(T& value) {
    if constexpr (IsAtomic<T>::value) {
        return [&value, saved = value.load()] { value.store(saved); };
    } else {
        static_assert(std::is_copy_assignable_v<T>, "register a type without copies with Custom");
        return [&value, saved = value] { value = saved; };
    }
}

// Registers plain values and atomics by reference: `const Kept kept{g_a, g_b};`.
struct Kept {
    template <class... T>
    explicit Kept(T&... values) {
        (Register([&values] { return KeepValue(values); }), ...);
    }
};

// Registers a piece that is taken and put back through its own calls.
struct Custom {
    explicit Custom(Take take) { Register(std::move(take)); }
};

// Work the test main does once every test ran, before the program's statics
// go: the last registered first.
void RegisterProgramEnd(std::function<void()> end);
void RunProgramEnds();
struct AtProgramEnd {
    explicit AtProgramEnd(std::function<void()> end) { RegisterProgramEnd(std::move(end)); }
};

}  // namespace teststate
