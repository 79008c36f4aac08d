/*
 * Shows the account manager's details in a small dialog. The template lays out label and value
 * pairs, and OnInitDialog fills the values from the list that g_AgentLogin holds at that moment.
 */
#include "account/MySellInfo.h"

#include <vector>

#include "common/controls/DialogSkin.h"
#include "feed/AgentLoginResults.h"

using namespace platform::ui;

DialogTemplate CMySellInfo::SellInfoTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "我的客户经理";
    t.width = 180;
    t.height = 130;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.fontFace = "Verdana";
    t.fontPoints = 9;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    struct Row {
        const char* label;
        uint32_t id;
    };
    static constexpr Row kRows[] = {{"姓名:", kName},  {"座机:", kLandline}, {"手机:", kMobile}, {"邮箱:", kEmail},
                                    {"MSN:", kMsn},    {"QQ:", kQq},         {"备注:", kNote}};
    int y = 10;
    // Rows are 15 units apart, so the seven rows start at y = 10 and the last at 100. The value
    // controls carry the ids; the labels have 0.
    for (const Row& row : kRows) {
        t.items.push_back({ControlKind::Static, 0, row.label, 12, y, 30, 10, label});
        t.items.push_back({ControlKind::Static, row.id, "", 46, y, 124, 10, label});
        y += 15;
    }
    // Neither button has WS_VISIBLE, so they exist as controls without being seen.
    t.items.push_back({ControlKind::Button, IDOK, "OK", 0, 0, 10, 10, WS_CHILD});
    t.items.push_back({ControlKind::Button, IDCANCEL, "Cancel", 0, 0, 10, 10, WS_CHILD});
    return t;
}

CMySellInfo::CMySellInfo(Window* parent) : Dialog(SellInfoTemplate(), parent) {
    BindControl(kEmail, m_Email);
}

bool CMySellInfo::OnInitDialog() {
    Dialog::OnInitDialog();
    const std::vector<std::string> manager = g_AgentLogin.AccountManager();
    // A list shorter than expected gives empty texts: with three entries, the e-mail, MSN and QQ
    // stay blank.
    const auto text = [&manager](size_t i) { return i < manager.size() ? manager[i] : std::string(); };
    m_strName = text(0);
    m_strLandline = text(1);
    m_strMobile = text(2);
    m_strMsn = text(4);
    m_strQq = text(5);
    // The note isn't taken from the list, so its row is shown empty.
    m_strNote.clear();
    m_Email.SetTextColor(Rgb(0, 0, 255));
    // Changes a copy of the control's current font, so the link keeps its face and size.
    Font link = m_Email.GetFont();
    link.underline = true;
    m_Email.SetFont(link);
    m_Email.SetCursor(CursorShape::Hand);
    // Entry 3 is the e-mail; it goes straight to its control and is therefore absent from the
    // exchange below.
    m_Email.SetText(text(3));
    ExchangeTexts({{kName, m_strName},
                   {kLandline, m_strLandline},
                   {kMobile, m_strMobile},
                   {kMsn, m_strMsn},
                   {kQq, m_strQq},
                   {kNote, m_strNote}},
                  false);
    return true;
}

void CMySellInfo::OnPaint(DeviceContext& dc) {
    StretchSkinImage(dc, "IMAGE\\DlgBkg\\manager_bg.bmp", ClientRect().Normalized());
}
