/*
 * Edits a private copy of the filter fields in a popup with hand-placed picture buttons. The
 * constructor binds the controls, OnInitDialog fills them from the copy, and OnCommand routes
 * later changes. Kind, choice and the two ticks go into the copy as they change, while the
 * nickname and prices are read from their edits only in OnOK. A caller therefore has to go by the
 * dialog's result, since Fields can differ from the input after a cancel too.
 */
#include "webpanels/ZbptFilter.h"

#include <vector>

#include "common/controls/DialogSkin.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StaticControl.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);

// A choice is stored as its index in these lists, so reordering or inserting entries changes what
// a stored choice means: kind 3 with choice 2 is "20%~30%(含)". Other kinds get the empty list.
const std::vector<const char*>& ChoicesOf(int kind) {
    static const std::vector<const char*> kNone;
    static const std::vector<const char*> kProfit = {"前五名", "前十名", "前二十名"};
    static const std::vector<const char*> kDrawdown = {"10%及以内", "10%~20%(含)", "20%~30%(含)", "30%~50%(含)",
                                                       "50%以上"};
    return kind == 2 ? kProfit : kind == 3 ? kDrawdown : kNone;
}

// Must agree with ChoicesOf: a kind given a list there but missing here would have its choice box
// filled yet disabled.
bool HasChoices(int kind) { return kind == 2 || kind == 3; }

// The picture buttons of the dialog, placed from the client's edges.
struct PictureSpec {
    uint32_t id;
    const char* caption;
    uint32_t normal, other;
    bool dialogFont;
};
// Needs one entry for each element of m_Buttons, in the order PicturePlace numbers them, as
// CreatePictureButtons uses one index for all three.
constexpr PictureSpec kPictures[] = {
    {IDCANCEL, "关闭", 5270, 5271, false},
    {IDOK, "确定", 765, 766, true},
    {IDCANCEL, "取消", 762, 763, true},
};

// Sizes are fixed and offsets run from the client's edges. In a 400 by 200 client, OK spans x 250
// to 310 and y 164 to 192, and Cancel x 313 to 373, a gap of 3 pixels.
Rect PicturePlace(size_t index, const Rect& client) {
    switch (index) {
    case 0: return Rect::FromSize(client.right - 22, client.top + 10, 12, 12);
    case 1: return Rect{client.right - 150, client.bottom - 36, client.right - 90, client.bottom - 8};
    default: return Rect{client.right - 87, client.bottom - 36, client.right - 27, client.bottom - 8};
    }
}

}  // namespace

// Stops at the first other character: "12a5" gives "12" and "-3" gives nothing, while "1.2.3"
// passes whole, since points are not counted. The result is a view into `text` and must not
// outlive it.
std::string_view ZbptPriceTextKept(std::string_view text) {
    size_t kept = 0;
    while (kept < text.size() && ((text[kept] >= '0' && text[kept] <= '9') || text[kept] == '.')) ++kept;
    return text.substr(0, kept);
}

DialogTemplate CZbptFilter::FilterTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.width = 237;
    t.height = 137;
    t.style = WS_POPUP;
    t.fontFace = "宋体";
    t.fontPoints = 9;
    const uint32_t child = WS_CHILD | WS_VISIBLE;
    const uint32_t check = child | WS_TABSTOP | BS_AUTOCHECKBOX;
    const uint32_t list = child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    const uint32_t edit = child | WS_TABSTOP | WS_BORDER;
    // The nickname edit lies on the same spot as the choice box and starts hidden; the kind
    // decides which of the two is shown. The template's own OK and Cancel lack WS_VISIBLE, and
    // picture buttons with the same ids stand in for them on screen.
    t.items = {
        {ControlKind::Static, IDC_HEADING, "筛选用户", 12, 26, 60, 10, child},
        {ControlKind::Button, IDC_USER_CHECK, "用    户", 20, 44, 50, 10, check},
        {ControlKind::ComboBox, IDC_KIND, "", 72, 42, 66, 80, list},
        {ControlKind::ComboBox, IDC_CHOICE, "", 144, 42, 80, 80, list},
        {ControlKind::Edit, IDC_DEAR_NAME, "", 144, 42, 80, 13, edit & ~WS_VISIBLE},
        {ControlKind::Button, IDC_PRICE_CHECK, "价格区间", 20, 70, 50, 10, check},
        {ControlKind::Edit, IDC_START_PRICE, "", 72, 68, 58, 13, edit},
        {ControlKind::Static, 0, "→", 133, 70, 9, 10, child},
        {ControlKind::Edit, IDC_END_PRICE, "", 144, 68, 80, 13, edit},
        {ControlKind::Button, IDOK, "确定", 0, 0, 10, 10, WS_CHILD | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "取消", 0, 0, 10, 10, WS_CHILD | BS_PUSHBUTTON},
    };
    return t;
}

CZbptFilter::CZbptFilter(Window* parent, const ZbptFilterFields& fields)
    : Dialog(FilterTemplate(), parent), m_Fields(fields) {
    BindControl(IDC_KIND, m_wndKind);
    BindControl(IDC_CHOICE, m_wndChoice);
    BindControl(IDC_DEAR_NAME, m_wndDearName);
    BindControl(IDC_START_PRICE, m_wndStartPrice);
    BindControl(IDC_END_PRICE, m_wndEndPrice);
    BindControl(IDC_USER_CHECK, m_wndUserCheck);
    BindControl(IDC_PRICE_CHECK, m_wndPriceCheck);
    SetBackgroundColor(kBackColor);
}

void CZbptFilter::CreatePictureButtons() {
    const Rect client = ClientRect();
    for (size_t i = 0; i < m_Buttons.size(); ++i) {
        const PictureSpec& spec = kPictures[i];
        m_Buttons[i].Create(this, PicturePlace(i, client), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, spec.id);
        m_Buttons[i].SetText(spec.caption);
        m_Buttons[i].LoadBitmaps(spec.normal, spec.other, spec.other);
        if (spec.dialogFont) m_Buttons[i].SetFont(GetFont());
    }
}

void CZbptFilter::FillChoices(int kind) {
    m_wndChoice.ResetContent();
    for (const char* choice : ChoicesOf(kind)) m_wndChoice.AddString(choice);
}

bool CZbptFilter::OnInitDialog() {
    Dialog::OnInitDialog();
    CreatePictureButtons();
    for (Window* child : Children()) {
        if (auto* text = dynamic_cast<StaticControl*>(child)) text->SetTextColor(kWhite);
    }
    for (Button* box : {&m_wndUserCheck, &m_wndPriceCheck}) box->SetSkinColors(kWhite, kWhite, Rgb(0, 0, 0));
    for (const char* kind : {"全部用户", "昵称", "收益", "回撤幅度"}) m_wndKind.AddString(kind);
    m_wndUserCheck.SetCheck(m_Fields.userFilter ? BST_CHECKED : BST_UNCHECKED);
    m_wndPriceCheck.SetCheck(m_Fields.priceFilter ? BST_CHECKED : BST_UNCHECKED);
    m_wndDearName.SetText(m_Fields.dearName);
    m_wndStartPrice.SetText(m_Fields.startPrice);
    m_wndEndPrice.SetText(m_Fields.endPrice);
    if (m_Fields.kind == 1) {
        m_wndChoice.Show(ShowCommand::Hide);
        m_wndDearName.Show(ShowCommand::Show);
    } else if (HasChoices(m_Fields.kind)) {
        FillChoices(m_Fields.kind);
    }
    // Both selections come after the lists are filled, since only an existing entry can be
    // selected. SetCurSel sends no CBN_SELCHANGE, so OnKindChanged does not run and the branches
    // above have to set up the controls themselves.
    m_wndKind.SetCurSel(m_Fields.kind);
    m_wndChoice.SetCurSel(m_Fields.choice);
    return true;
}

// A new kind with choices starts at its first entry, because an index into the previous list means
// nothing in the new one; m_Fields.choice is set by hand along with the selection. Kinds 0 and 1
// leave the old choice in the field.
void CZbptFilter::OnKindChanged() {
    const int kind = m_wndKind.GetCurSel();
    if (kind < 0) return;
    m_Fields.kind = kind;
    if (kind == 1) {
        m_wndChoice.Show(ShowCommand::Hide);
        m_wndDearName.Show(ShowCommand::Show);
        return;
    }
    m_wndDearName.Show(ShowCommand::Hide);
    FillChoices(kind);
    m_wndChoice.Show(ShowCommand::Show);
    m_wndChoice.Enable(HasChoices(kind));
    if (HasChoices(kind)) {
        m_wndChoice.SetCurSel(0);
        m_Fields.choice = 0;
    }
}

void CZbptFilter::OnChoiceChanged() {
    if (HasChoices(m_wndKind.GetCurSel())) m_Fields.choice = m_wndChoice.GetCurSel();
}

// With "12a" in the edit, this puts back "12" and sets the caret at 2, the end. The early return
// also ends the recursion: SetText can raise EN_CHANGE again, and that second pass finds nothing
// to cut.
void CZbptFilter::KeepPriceText(uint32_t id) {
    Edit& edit = id == IDC_START_PRICE ? m_wndStartPrice : m_wndEndPrice;
    const std::string text = edit.Text();
    const std::string_view kept = ZbptPriceTextKept(text);
    if (kept.size() == text.size()) return;
    edit.SetText(kept);
    edit.SetSel(static_cast<int>(kept.size()), static_cast<int>(kept.size()));
}

void CZbptFilter::OnOK() {
    m_Fields.priceFilter = m_wndPriceCheck.GetCheck() == BST_CHECKED;
    m_Fields.userFilter = m_wndUserCheck.GetCheck() == BST_CHECKED;
    m_Fields.dearName = m_wndDearName.Text();
    m_Fields.startPrice = m_wndStartPrice.Text();
    m_Fields.endPrice = m_wndEndPrice.Text();
    EndDialog(IDOK);
}

bool CZbptFilter::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case IDC_KIND:
        if (notifyCode == CBN_SELCHANGE) OnKindChanged();
        return true;
    case IDC_CHOICE:
        if (notifyCode == CBN_SELCHANGE) OnChoiceChanged();
        return true;
    case IDC_USER_CHECK:
        // The field is flipped first and the box then set from it, so the tick shown follows the
        // field whatever the automatic check box did on the click itself.
        m_Fields.userFilter = !m_Fields.userFilter;
        m_wndUserCheck.SetCheck(m_Fields.userFilter ? BST_CHECKED : BST_UNCHECKED);
        return true;
    case IDC_PRICE_CHECK:
        m_Fields.priceFilter = !m_Fields.priceFilter;
        m_wndPriceCheck.SetCheck(m_Fields.priceFilter ? BST_CHECKED : BST_UNCHECKED);
        return true;
    case IDC_START_PRICE:
    case IDC_END_PRICE:
        if (notifyCode == EN_CHANGE) KeepPriceText(id);
        return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}

bool CZbptFilter::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kBackColor);
    return true;
}

void CZbptFilter::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    const bool banded = StretchSkinImage(dc, kTopPicture, Rect{client.left, client.top, client.right, kTopBandHeight});
    // NOTE: without its band picture the window keeps its plain rectangle.
    if (banded && !m_bShaped) {
        // Set once, at the first paint that drew the band; m_bShaped keeps later paints from
        // setting the region again.
        SetRoundRectRegion(Size{6, 6});
        m_bShaped = true;
    }
}

void CZbptFilter::OnLButtonDown(uint32_t flags, Point point) {
    // No caption: a press outside the controls moves the window.
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MakeLParam(point.x, point.y));
    Dialog::OnLButtonDown(flags, point);
}
