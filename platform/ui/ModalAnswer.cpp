/*
 * Keeps one process-wide answer function; an empty one means that none is set.
 */
#include "platform/ui/ModalAnswer.h"

#include <utility>

namespace platform::ui {

namespace {
ModalAnswer& Current() {
    static ModalAnswer answer;
    return answer;
}
}  // namespace

void SetModalAnswerForTests(ModalAnswer answer) { Current() = std::move(answer); }

const ModalAnswer& ModalAnswerForTests() { return Current(); }

// The old answer is moved out before the new one goes in, so nested scopes restore in reverse
// order.
ScopedModalAnswer::ScopedModalAnswer(ModalAnswer answer) : previous_(std::move(Current())) {
    Current() = std::move(answer);
}

ScopedModalAnswer::~ScopedModalAnswer() { Current() = std::move(previous_); }

}  // namespace platform::ui
