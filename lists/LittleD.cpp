/*
 * Asks for a key letter and a menu name and stays open until the letter is a Latin one. The
 * members fill the two edits when the dialog starts, and OK reads the edits back before the letter
 * is tested.
 */
#include "lists/LittleD.h"

#include "common/controls/PromptMessage.h"

using namespace platform::ui;

DialogTemplate CLittleD::LittleTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "Dialog";
    t.width = 186;
    t.height = 74;
    const uint32_t edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
    t.items = {
        {ControlKind::Static, 0, "菜单名:", 7, 10, 40, 10},
        {ControlKind::Edit, IDC_NAME, "", 90, 8, 88, 12, edit},
        {ControlKind::Static, 0, "代表字母:(A/a - - Z/z)", 7, 28, 82, 10},
        {ControlKind::Edit, IDC_LETTER, "", 90, 26, 20, 12, edit},
        {ControlKind::Button, IDOK, "OK", 74, 52, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 129, 52, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    };
    return t;
}

CLittleD::CLittleD(Window* parent) : Dialog(LittleTemplate(), parent) { BindControl(IDC_LETTER, m_editLetter); }

bool CLittleD::OnInitDialog() {
    m_strLetter = "a";
    Dialog::OnInitDialog();
    m_editLetter.SetLimitText(1);
    ExchangeTexts({{IDC_LETTER, m_strLetter}, {IDC_NAME, m_strName}}, false);
    m_editLetter.SetFocus();
    // False says that the focus was set here, so it stays on the letter edit.
    return false;
}

namespace {
// A GBK character's lead byte is above 0x7F, so no non-Latin text passes.
bool IsKeyLetter(const std::string& letter) {
    if (letter.empty()) return false;
    const char c = letter.front();
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}  // namespace

void CLittleD::OnOK() {
    ExchangeTexts({{IDC_LETTER, m_strLetter}, {IDC_NAME, m_strName}}, true);
    // A refused letter returns before the base OnOK, so the dialog stays open for another try. By
    // then both members already hold the typed texts.
    if (!IsKeyLetter(m_strLetter)) {
        PromptMessage("代表字母应在A/a与Z/z之间", "警告");
        return;
    }
    Dialog::OnOK();
}
