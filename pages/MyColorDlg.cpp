/*
 * Edits the colours in m_Set through two lists and two swatches. Choosing a category rebuilds the
 * colour list and selects its first row; selecting a row loads the swatches from the words WordsOf
 * finds for it. A picked colour goes back through the same look-up into m_Set, and the swatches
 * are then read again from there. m_nCategory and m_nEntry together name the entry being edited,
 * and m_bBackSelected says which of its two words takes the colour. Edits land in m_Set at once,
 * so leaving by cancel does not undo them but clears m_bApply for the caller to check.
 */
#include "pages/MyColorDlg.h"

#include <optional>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/StandardDialogs.h"

using namespace platform::ui;

namespace {

// In the order of the Category values, because a row's number in the list is used directly as the
// category.
constexpr const char* kCategoryNames[] = {"报价窗口", "新闻窗口", "图形窗口", "大利市视图"};
// The swatches are no controls: OnPaint draws them and OnLButtonDown tests clicks against them.
// These are dialog units, turned into pixels by SwatchRect.
constexpr Rect kForeSwatch{110, 26, 150, 46};
constexpr Rect kBackSwatch{160, 26, 200, 46};
constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kSelectedFrame = Rgb(255, 0, 0);
constexpr ColorRef kFrame = Rgb(0, 0, 0);
// The teletext entries without a background.
constexpr bool TeleTextHasBack(int index) { return index != 4 && index != 6; }

int CategoryOfView(int initial) {
    switch (initial) {
    case 2: return CMyColor_dlg::kQuote;
    case 3: return CMyColor_dlg::kNews;
    case 9: return CMyColor_dlg::kTeleText;
    default: return CMyColor_dlg::kChart;
    }
}

}  // namespace

DialogTemplate CMyColor_dlg::ColorTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "颜色设置";
    t.width = 219;
    t.height = 226;
    const uint32_t push = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    const uint32_t radio = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
    // LBS_NOTIFY makes the lists report selection changes and double clicks, which OnCommand
    // depends on.
    const uint32_t list = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY;
    t.items = {
        {ControlKind::Static, 0, "窗口类别", 8, 6, 90, 10},
        {ControlKind::ListBox, IDC_CATEGORY, "", 8, 16, 90, 56, list},
        {ControlKind::Static, 0, "颜色:", 8, 78, 90, 10},
        {ControlKind::ListBox, IDC_COLORS, "", 8, 88, 90, 130, list | LBS_OWNERDRAWVARIABLE},
        {ControlKind::Static, 0, "前景:", 110, 16, 40, 10},
        {ControlKind::Static, 0, "背景:", 160, 16, 40, 10},
        {ControlKind::Static, 0, "选项", 110, 50, 90, 10},
        {ControlKind::Button, IDC_FORE_RADIO, "前景", 110, 60, 45, 12, radio},
        {ControlKind::Button, IDC_BACK_RADIO, "背景", 160, 60, 45, 12, radio},
        {ControlKind::Button, IDC_SAME_FORE, "同前景色", 110, 80, 48, 14, push},
        {ControlKind::Button, IDC_SAME_BACK, "同背景色", 162, 80, 48, 14, push},
        {ControlKind::Button, IDC_LOAD, "加载...", 110, 104, 48, 14, push},
        {ControlKind::Button, IDC_SAVE, "保存", 162, 104, 48, 14, push},
        {ControlKind::Button, IDC_PRESET1, "套色一", 110, 128, 32, 14, push},
        {ControlKind::Button, IDC_PRESET2, "套色二", 144, 128, 32, 14, push},
        {ControlKind::Button, IDC_PRESET3, "套色三", 178, 128, 32, 14, push},
        {ControlKind::Button, IDC_FINISH, "结束", 110, 204, 48, 14, push},
        {ControlKind::Button, IDC_CANCEL_EDITS, "取消", 162, 204, 48, 14, push},
    };
    return t;
}

CMyColor_dlg::CMyColor_dlg() : Dialog(ColorTemplate()) {
    BindControl(IDC_CATEGORY, m_wndCategory);
    BindControl(IDC_COLORS, m_wndColors);
    BindControl(IDC_FORE_RADIO, m_wndFore);
    BindControl(IDC_BACK_RADIO, m_wndBack);
    // Just the title is set here; SelectEntry copies the colour in when the row is chosen.
    m_BasicInfo.m_strTitle = "基本资料颜色";
}

bool CMyColor_dlg::OnInitDialog() {
    Dialog::OnInitDialog();
    for (const char* name : kCategoryNames) m_wndCategory.AddString(name);
    // Set again at each opening, so a dialog object cancelled earlier does not start out as
    // cancelled.
    m_bApply = 1;
    SelectCategory(CategoryOfView(m_nInitCategory));
    m_wndColors.SetFocus();
    // False tells the dialog manager that the focus has been set here already.
    return false;
}

// Turns a row of the colour list into pointers straight into m_Set, so writing through them edits
// the set. A row outside the category gives two nulls, which callers must test for. The row order
// here has to match the order of the titles in SelectCategory.
CMyColor_dlg::EntryWords CMyColor_dlg::WordsOf(int index) {
    switch (m_nCategory) {
    case kQuote:
        if (index >= 0 && index < static_cast<int>(m_Set.Q.size())) return {&m_Set.Q[index].m_crTitle, &m_Set.Q[index].m_crColor};
        break;
    case kNews:
        if (index == 0) return {&m_Set.N[2].m_crTitle, nullptr};
        if (index == 1) return {&m_Set.N[3].m_crTitle, nullptr};
        // NOTE: the third news colour lives in the background word of S entry 0.
        if (index == 2) return {&m_Set.S[0].m_crColor, nullptr};
        break;
    case kChart:
        if (index >= 0 && index < 7) return {&m_Set.G[index].m_crTitle, nullptr};
        // The same word as the second news row: changing the colour in either category changes it
        // in both.
        if (index == 7) return {&m_Set.N[3].m_crTitle, nullptr};
        break;
    case kTeleText:
        if (index >= 0 && index < static_cast<int>(m_Set.T.size()))
            return {&m_Set.T[index].m_crTitle, TeleTextHasBack(index) ? &m_Set.T[index].m_crColor : nullptr};
        break;
    default: break;
    }
    return {};
}

void CMyColor_dlg::SelectCategory(int category) {
    // Set before SelectEntry runs below, since WordsOf reads it to choose the table.
    m_nCategory = category;
    m_wndCategory.SetCurSel(category);
    // The list is emptied before m_ColorRows is cleared, because it still points at the old rows.
    m_wndColors.ResetContent();
    std::vector<std::string> titles;
    switch (category) {
    case kQuote:
        for (const CTitleFormat& column : m_Set.Q) titles.push_back(column.m_strTitle);
        break;
    case kNews:
        for (const CTitleFormat* entry : {&m_Set.N[2], &m_Set.N[3], &m_Set.S[0]}) titles.push_back(entry->m_strTitle);
        break;
    case kChart:
        for (int i = 0; i < 7; ++i) titles.push_back(m_Set.G[i].m_strTitle);
        titles.push_back(m_BasicInfo.m_strTitle);
        break;
    default:
        for (const CTitleFormat& entry : m_Set.T) titles.push_back(entry.m_strTitle);
        break;
    }
    // The list keeps pointers to the rows: they are all made before the first is added.
    m_ColorRows.clear();
    for (std::string& title : titles) m_ColorRows.push_back(MY_LIST_ITEM{0, std::move(title)});
    for (MY_LIST_ITEM& row : m_ColorRows) m_wndColors.AddItem(&row);
    const bool quote = category == kQuote;
    for (const uint32_t id : {IDC_SAME_FORE, IDC_SAME_BACK})
        if (Window* button = Item(id)) button->Enable(quote);
    m_wndColors.SetCurSel(0);
    // Setting the selection from code raises no LBN_SELCHANGE, so the swatches are loaded by this
    // call.
    SelectEntry(0);
}

void CMyColor_dlg::SelectEntry(int index) {
    m_nEntry = index;
    const EntryWords words = WordsOf(index);
    m_bBackEnabled = words.back != nullptr;
    m_wndBack.Enable(m_bBackEnabled);
    // An entry without a background moves the choice to the foreground, and it stays there on
    // later rows. In the teletext list, going from row 3 with the background chosen to row 4 and
    // on to row 5 leaves the foreground chosen, though row 5 has a background.
    if (!m_bBackEnabled) m_bBackSelected = false;
    m_wndFore.SetCheck(m_bBackSelected ? 0 : 1);
    m_wndBack.SetCheck(m_bBackSelected ? 1 : 0);
    m_crFore = words.fore ? static_cast<ColorRef>(*words.fore) : 0;
    // White is just what the swatch shows for a missing background; nothing is written to the set.
    m_crBack = words.back ? static_cast<ColorRef>(*words.back) : kWhite;
    // The pointer cannot be null here, as WordsOf gives row 7 of the chart category a foreground
    // word.
    if (m_nCategory == kChart && index == 7) m_BasicInfo.m_crTitle = *words.fore;
    Invalidate(false);
}

void CMyColor_dlg::ChooseBack(bool back) {
    // Needed for clicks on the swatch, which arrive here even while the radio button is disabled.
    if (back && !m_bBackEnabled) return;
    m_bBackSelected = back;
    m_wndFore.SetCheck(back ? 0 : 1);
    m_wndBack.SetCheck(back ? 1 : 0);
    Invalidate(false);
}

void CMyColor_dlg::StoreColor(ColorRef color) {
    const EntryWords words = WordsOf(m_nEntry);
    int32_t* target = m_bBackSelected ? words.back : words.fore;
    // Null when the row lies outside its category; the colour is then dropped.
    if (!target) return;
    *target = static_cast<int32_t>(color);
    // Reads the stored word back into m_crFore or m_crBack and repaints the swatches.
    SelectEntry(m_nEntry);
    m_wndColors.Invalidate(false);
}

void CMyColor_dlg::PickColor() {
    // The chooser opens on the colour of the selected swatch; without a choice nothing is stored.
    if (const std::optional<ColorRef> chosen = ChooseColor(m_bBackSelected ? m_crBack : m_crFore, this))
        StoreColor(*chosen);
}

void CMyColor_dlg::SameForAllColumns(bool back) {
    if (m_nCategory != kQuote || m_nEntry < 0 || m_nEntry >= static_cast<int>(m_Set.Q.size())) return;
    const CTitleFormat chosen = m_Set.Q[static_cast<size_t>(m_nEntry)];
    // Copies one of the two words and leaves the other alone. With `back` false and a red
    // foreground in the chosen column, every column's foreground turns red and each keeps its own
    // background.
    for (CTitleFormat& column : m_Set.Q) (back ? column.m_crColor : column.m_crTitle) = back ? chosen.m_crColor : chosen.m_crTitle;
    SelectEntry(m_nEntry);
}

void CMyColor_dlg::LoadSet(const std::string& path) {
    // A file that cannot be opened changes nothing.
    if (const std::optional<std::string> bytes = platform::ReadWholeFile(path)) ReadColorSetFile(*bytes, m_Set);
    // Rebuilds the rows from the set's titles and goes back to the first row, whether or not the
    // file could be read.
    SelectCategory(m_nCategory);
}

void CMyColor_dlg::SaveSet() {
    const std::optional<std::string> path = ChooseFileToSave("保存颜色设置", platform::InstallFolder(), "clr", this);
    // No path means the chooser was left without a name, and nothing is written.
    if (path) platform::WriteWholeFile(*path, ColorSetFile(m_Set));
}

void CMyColor_dlg::LoadPreset(int which) {
    LoadSet(kPresetColorFiles[which]);
    // Ends as IDOK with m_bApply still 1, so the caller applies the set without a further click.
    EndDialog(IDOK);
}

bool CMyColor_dlg::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case IDC_CATEGORY:
        // The list can report a change while no row is selected; a negative index is kept out of
        // SelectCategory.
        if (notifyCode == LBN_SELCHANGE && m_wndCategory.GetCurSel() >= 0) SelectCategory(m_wndCategory.GetCurSel());
        return true;
    case IDC_COLORS:
        if (notifyCode == LBN_SELCHANGE && m_wndColors.GetCurSel() >= 0) SelectEntry(m_wndColors.GetCurSel());
        if (notifyCode == LBN_DBLCLK) PickColor();
        return true;
    case IDC_FORE_RADIO: ChooseBack(false); return true;
    case IDC_BACK_RADIO: ChooseBack(true); return true;
    case IDC_SAME_FORE: SameForAllColumns(false); return true;
    case IDC_SAME_BACK: SameForAllColumns(true); return true;
    case IDC_LOAD:
        if (const std::optional<std::string> path =
                ChooseFileToOpen("加载颜色设置", platform::InstallFolder(), "clr", this))
            LoadSet(*path);
        return true;
    case IDC_SAVE: SaveSet(); return true;
    case IDC_PRESET1: LoadPreset(0); return true;
    case IDC_PRESET2: LoadPreset(1); return true;
    case IDC_PRESET3: LoadPreset(2); return true;
    // This button's number, 2, is also the one Windows sends for Esc, so Esc finishes and applies
    // too.
    case IDC_FINISH: EndDialog(IDOK); return true;
    case IDC_CANCEL_EDITS:
        // The caller must look at this flag, because m_Set still holds the edits.
        m_bApply = 0;
        EndDialog(IDCANCEL);
        return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}

Rect CMyColor_dlg::SwatchRect(bool back) const { return MapDialogRect(back ? kBackSwatch : kForeSwatch); }

void CMyColor_dlg::OnPaint(DeviceContext& dc) {
    for (const bool back : {false, true}) {
        const Rect swatch = SwatchRect(back);
        dc.FillSolidRect(swatch, back ? m_crBack : m_crFore);
        const bool selected = back == m_bBackSelected;
        // The frame lies two pixels outside the swatch: one spanning 100 to 160 is framed from 98
        // to 162. Red marks the swatch that takes the next colour.
        dc.FrameRect(Rect{swatch.left - 2, swatch.top - 2, swatch.right + 2, swatch.bottom + 2},
                     Brush::Solid(selected ? kSelectedFrame : kFrame));
    }
}

void CMyColor_dlg::OnLButtonDown(uint32_t flags, Point point) {
    for (const bool back : {false, true})
        if (SwatchRect(back).Contains(point)) ChooseBack(back);
    Dialog::OnLButtonDown(flags, point);
}
