/*
 * Asks for a colour through a test's answer if one is set, otherwise through Qt's modal picker,
 * and writes the caller's colour only when one was chosen.
 */
#include "platform/ui/ColorDialog.h"

#include <QColorDialog>

#include "platform/ui/WindowAccess.h"

namespace platform::ui {

namespace {
// An empty function counts as no answer.
std::function<std::optional<ColorRef>(ColorRef)>& TestAnswer() {
    static std::function<std::optional<ColorRef>(ColorRef)> answer;
    return answer;
}
}  // namespace

void SetColorChoiceForTests(std::function<std::optional<ColorRef>(ColorRef shown)> answer) {
    TestAnswer() = std::move(answer);
}

bool ChooseColor(Window* owner, ColorRef& color) {
    if (TestAnswer()) {
        const std::optional<ColorRef> chosen = TestAnswer()(color);
        if (!chosen) return false;
        color = *chosen;
        return true;
    }
    QWidget* parent = owner ? WindowAccess::Client(*owner) : nullptr;
    const QColor picked = QColorDialog::getColor(QColor(RedOf(color), GreenOf(color), BlueOf(color)), parent);
    // Qt reports Cancel as an invalid colour, so this test must come before the conversion.
    if (!picked.isValid()) return false;
    color = Rgb(picked.red(), picked.green(), picked.blue());
    return true;
}

}  // namespace platform::ui
