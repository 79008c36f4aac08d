/*
 * Shows the text of Affiche.ini in a read-only edit control that nearly fills the dialog. The file
 * is read anew whenever the dialog is initialised.
 */
#include "app/Affiche.h"

#include "common/TextLines.h"
#include "platform/Files.h"

using namespace platform::ui;

DialogTemplate CAffiche::NoticeTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "";
    t.width = 290;
    t.height = 221;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.fontFace = "宋体";
    t.fontPoints = 9;
    t.items = {
        {ControlKind::Edit, kTextControl, "", 0, 0, 289, 218,
         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_WANTRETURN},
    };
    return t;
}

CAffiche::CAffiche() : Dialog(NoticeTemplate()) {}

bool CAffiche::OnInitDialog() {
    Dialog::OnInitDialog();
    // The file is shown as it stands: text, never markup or an ini file.
    m_strText = platform::ReadWholeFile("Affiche.ini").value_or("");
    // A file that can't be read gives an empty text, so the notice opens blank instead of failing.
    SetItemText(kTextControl, m_strText);
    return true;
}

std::vector<std::string> CAffiche::Lines() const {
    // Splits what the control holds, not m_strText, so it is empty of notice text until the dialog
    // has been initialised.
    return SplitLines(ItemText(kTextControl));
}
