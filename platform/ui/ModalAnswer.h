#pragma once
// Tests answer modal windows (dialogs and message boxes) instead of a person,
// so that no test waits. The answer sees the window made and initialised (a
// Dialog shows its template id, caption and texts) and returns the id of the
// button to press: the button is clicked, or without one the window gets
// that command. It is asked again while the window stays open; after ten
// answers the run ends with IDCANCEL.
#include <functional>

namespace platform::ui {

class Window;

using ModalAnswer = std::function<int(Window& window)>;

void SetModalAnswerForTests(ModalAnswer answer);
const ModalAnswer& ModalAnswerForTests();

class ScopedModalAnswer {
public:
    explicit ScopedModalAnswer(ModalAnswer answer);
    ~ScopedModalAnswer();
    ScopedModalAnswer(const ScopedModalAnswer&) = delete;
    ScopedModalAnswer& operator=(const ScopedModalAnswer&) = delete;

private:
    ModalAnswer previous_;
};

}  // namespace platform::ui
