/*
 * Builds a message box as a dialog template in memory and runs it modally. BoxTemplate measures
 * the text, sizes the box around text and buttons, and lays them out in dialog units.
 * MessageBoxDialog ends with the clicked button's id, which becomes the result. A call from
 * another thread repeats itself on the user-interface thread.
 */
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <string>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Messaging.h"

namespace platform::ui {

namespace {

struct ButtonChoice {
    int id;
    const char* text;
};

// The first button listed becomes the default one. A type without a case here gets OK alone.
std::vector<ButtonChoice> ButtonsOf(uint32_t type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "确定"}, {IDCANCEL, "取消"}};
    case MB_YESNO: return {{IDYES, "是(&Y)"}, {IDNO, "否(&N)"}};
    default: return {{IDOK, "确定"}};
    }
}

// The text's size in dialog units of the box's font.
Size TextSizeInDialogUnits(std::string_view text, const DialogTemplate& boxTemplate) {
    DialogLayout layout(boxTemplate);
    // A dialog unit is a quarter of the font's base width and an eighth of its base height, so
    // this rectangle spans 100 of each. Dividing by 100 afterwards keeps the rounding error small.
    const Rect hundred = layout.ToPixels(Rect{0, 0, 400, 800});
    const int baseX = std::max(1, hundred.Width() / 100);
    const int baseY = std::max(1, hundred.Height() / 100);
    Bitmap probe(1, 1);
    DeviceContext dc(probe);
    dc.SelectFont(layout.TemplateFont());
    Rect measured{0, 0, 0, 0};
    // DT_CALCRECT only measures, so a bitmap of one pixel is enough; DT_NOPREFIX counts an
    // ampersand as text.
    dc.DrawText(text, measured, DT_CALCRECT | DT_NOPREFIX);
    // Pixels back to units: with a base of 8 by 16, a text of 200 by 32 pixels gives 101 by 17.
    // The added 1 makes up for the division rounding down.
    return Size{measured.Width() * 4 / baseX + 1, measured.Height() * 8 / baseY + 1};
}

DialogTemplate BoxTemplate(std::string_view text, std::string_view caption, uint32_t type) {
    DialogTemplate box;
    box.id = kMessageBoxTemplateId;
    box.caption = std::string(caption);
    box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const std::vector<ButtonChoice> buttons = ButtonsOf(type);
    const Size textSize = TextSizeInDialogUnits(text, box);
    // Buttons are 50 wide and 6 apart, so two take 2 * 56 - 6 = 106; with a narrow text the box is
    // then 130 wide.
    const int buttonsWidth = static_cast<int>(buttons.size()) * 56 - 6;
    box.width = std::clamp(std::max(textSize.width, buttonsWidth) + 24, 120, 400);
    // The 46 is 10 above the text, 12 between text and buttons, 14 for the buttons and 10 below
    // them.
    box.height = textSize.height + 46;
    box.items.push_back(DialogItem{ControlKind::Static, kMessageBoxTextId, std::string(text), 12, 10,
                                   box.width - 24, textSize.height, WS_CHILD | WS_VISIBLE | SS_LEFT});
    int x = (box.width - buttonsWidth) / 2;
    for (size_t i = 0; i < buttons.size(); ++i, x += 56) {
        uint32_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        box.items.push_back(DialogItem{ControlKind::Button, static_cast<uint32_t>(buttons[i].id), buttons[i].text, x,
                                       box.height - 24, 50, 14, style});
    }
    return box;
}

// Every button of the box ends it with its own id.
class MessageBoxDialog : public Dialog {
public:
    using Dialog::Dialog;

protected:
    bool OnCommand(uint32_t id, uint32_t notifyCode) override {
        if (notifyCode != BN_CLICKED) return false;
        EndDialog(static_cast<int>(id));
        return true;
    }
};

}  // namespace

int ShowMessageBox(std::string_view text, std::string_view caption, uint32_t type, Window* owner) {
    if (!IsUiThread()) {
        // Stays the answer if the call below never runs.
        int result = IDCANCEL;
        std::string textCopy(text), captionCopy(caption);
        CallOnUiThread([&] { result = ShowMessageBox(textCopy, captionCopy, type, owner); });
        return result;
    }
    MessageBoxDialog box(BoxTemplate(text, caption, type), owner);
    return box.DoModal();
}

namespace {
std::atomic<int> gBeeps{0};
}

void MessageBeep() {
    ++gBeeps;
    QApplication::beep();
}

int MessageBeepCount() { return gBeeps.load(); }

}  // namespace platform::ui
