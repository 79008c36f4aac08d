/*
 * Lets the user choose instruments by exchange or by search and give each chosen one an up and a
 * down price alert. Chosen codes live in m_CodeList, whose order the chosen box follows, while
 * their alerts are edited in m_Working, a copy of the owner's alerts taken in OnInitDialog. Apply
 * builds one alert for the selected code and puts it into m_Working, and Commit writes that copy
 * back to the owner. Choosing a code creates no alert by itself. Rows of the instrument box,
 * m_Records and CategoryInstruments share one index, so they have to be built in the same order.
 */
#include "alerts/DlgWarnset.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "alerts/DlgWarnlist.h"
#include "alerts/DlgWarnone.h"
#include "common/NumberText.h"
#include "common/TextTrim.h"
#include "common/controls/PromptMessage.h"
#include "common/controls/SkinButtons.h"
#include "feed/ConverterServices.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/Records.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

using namespace platform::ui;

namespace {

// Serves both as the text put in the search box and as a text Search refuses, so the hint is never
// looked up as a name.
constexpr const char* kSearchHint = "请输入代码";
constexpr const char* kSearchCategory = "自选";
constexpr const char* kChooseOne = "请选择一种商品";

// Trimmed, because codes in m_CodeList are compared with == and padding would make the same code
// look different.
std::string CodeOf(const tagALL_CODE_INFO& info) { return std::string(TrimRight(AlertText(info.m_szCode))); }

// NOTE: the column of arrow buttons as wide as their pictures (58 pixels,
// shared with the news-type chooser) in the gap between the two lists: at
// 13 units their captions were cut to their middle.
constexpr PlacedSkinButton kButtons[] = {
    {{CDlgWarnset::IDC_ADD, 629, 630}, ">", 103, 43, 33, 14},
    {{CDlgWarnset::IDC_REMOVE, 631, 632}, "移走商品<<", 103, 64, 33, 14},
    {{CDlgWarnset::IDC_ALL, 627, 628}, "全选", 103, 85, 33, 14},
    {{CDlgWarnset::IDC_CLEAR, 625, 626}, "全部清除", 103, 108, 33, 14},
    {{CDlgWarnset::IDC_UPONE, 633, 634}, "上", 103, 131, 33, 14},
    {{CDlgWarnset::IDC_DOWNONE, 635, 636}, "下", 103, 154, 33, 14},
    {{CDlgWarnset::IDC_SEARCH, 725, 726}, "查找", 78, 195, 13, 12},
    {{CDlgWarnset::IDC_APPLY, 860, 869}, "应用", 107, 229, 42, 14},
    {{CDlgWarnset::IDC_EXPORT, 639, 640}, "导出", 9, 231, 23, 12},
    {{CDlgWarnset::IDC_IMPORT, 637, 638}, "导入", 40, 231, 22, 12},
    {{IDOK, 861, 861}, "确定", 155, 229, 42, 14},
    {{IDCANCEL, 862, 862}, "取消", 202, 229, 42, 14},
};

FileDialogRequest CodeListRequest(bool save) {
    return {save, platform::InstallFolder(), "方案", "*.lst", "lst"};
}

}  // namespace

// Changes ASCII letters only, so names in a double-byte character set can be compared without
// regard to case. The pair 0x81 0x61 is copied as it is, although 0x61 alone is the letter a.
std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (size_t i = 0; i < upper.size(); ++i) {
        const auto byte = static_cast<unsigned char>(upper[i]);
        // NOTE: a lead byte takes its trail byte with it, so a trail byte in
        // the letter range is never changed.
        if (byte >= 0x81 && i + 1 < upper.size()) {
            ++i;
            continue;
        }
        // A lead byte that ends the text has no trail byte and arrives here; it lies outside the
        // letter range and stays unchanged.
        if (byte >= 'a' && byte <= 'z') upper[i] = static_cast<char>(byte - 'a' + 'A');
    }
    return upper;
}

DialogTemplate CDlgWarnset::SetupTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "预警设置";
    t.width = 251;
    t.height = 245;
    t.fontPoints = 10;
    const uint32_t child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    t.items = {
        {ControlKind::Static, 0, "商品", 11, 11, 40, 10},
        {ControlKind::Static, 0, "商品清单", 143, 11, 60, 10},
        {ControlKind::ComboBox, IDC_CATEGORY, "", 11, 23, 85, 64, child | CBS_DROPDOWNLIST},
        {ControlKind::ListBox, IDC_INSTRUMENTS, "", 11, 40, 85, 130,
         child | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_MULTIPLESEL},
        {ControlKind::ListBox, IDC_CHOSEN, "", 143, 23, 97, 147, child | WS_BORDER | LBS_NOTIFY},
        {ControlKind::Static, 0, "种类选择", 11, 180, 60, 10},
        {ControlKind::Edit, IDC_SEARCH_TEXT, "", 11, 195, 67, 12, child | WS_BORDER},
        {ControlKind::Static, 0, "行情上坡:", 132, 177, 40, 10},
        {ControlKind::Edit, IDC_UP, "", 172, 175, 63, 14, child | WS_BORDER},
        {ControlKind::Static, 0, "行情下坡:", 132, 195, 40, 10},
        {ControlKind::Edit, IDC_DOWN, "", 172, 194, 63, 14, child | WS_BORDER},
        {ControlKind::Button, IDC_POPUP, "弹出框", 145, 211, 38, 10, child | BS_AUTOCHECKBOX},
        {ControlKind::Button, IDC_SOUND, "声音", 199, 211, 31, 10, child | BS_AUTOCHECKBOX},
    };
    // The buttons come from kButtons, the same table the constructor binds and OnInitDialog loads
    // pictures from, so a new button needs its entry there and a case in OnCommand.
    AddSkinButtonItems(t, kButtons, child | BS_OWNERDRAW);
    return t;
}

CDlgWarnset::CDlgWarnset(Window* parent) : Dialog(SetupTemplate(), parent) {
    BindControl(IDC_CATEGORY, m_wndCategory);
    BindControl(IDC_INSTRUMENTS, m_wndInstruments);
    BindControl(IDC_CHOSEN, m_wndChosen);
    BindControl(IDC_SEARCH_TEXT, m_wndSearch);
    BindSkinButtons(*this, m_Buttons, kButtons);
    m_wndSearch.onFocus = [this] { OnSearchFocus(); };
}

// The handler captures this, and m_wndSearch outlives the destructor body. Clearing it keeps a
// focus change during the teardown from calling into a dialog that is already being destroyed.
CDlgWarnset::~CDlgWarnset() { m_wndSearch.onFocus = nullptr; }

// The text colour doubles as the state: kPromptColor means the hint is still showing. The first
// focus clears it and sets the colour to 0, so later focus changes leave typed text alone.
void CDlgWarnset::OnSearchFocus() {
    if (m_crSearch != kPromptColor) return;
    m_wndSearch.SetText("");
    m_crSearch = 0;
    m_wndSearch.SetColors(m_crSearch, Rgb(255, 255, 255));
}

bool CDlgWarnset::OnInitDialog() {
    Dialog::OnInitDialog();
    // Edits go to this copy, so Cancel drops whatever no Commit has written back. What Apply has
    // already committed stays.
    if (m_pAlertList) m_Working = m_pAlertList->m_Alerts;
    LoadSkinButtons(m_Buttons, kButtons);
    FillChosen();
    CManageHistoryData& store = TheStore();
    for (int i = 0; i < store.GetSortedExchangeCount(); ++i)
        if (const tagEXCHANGE_SORT_INFO* exchange = store.GetSortedExchangeAt(i)) {
            const int item = m_wndCategory.AddString(TrimRight(AlertText(exchange->name)));
            // The exchange id travels as item data, from which FillInstruments and Search read it
            // back; the search entry added after the loop gets none.
            m_wndCategory.SetItemData(item, exchange->id);
        }
    // Has to be added last: IsSearchCategory recognises this entry by its position, not by its
    // text.
    m_wndCategory.AddString(kSearchCategory);
    m_wndCategory.SetCurSel(0);
    m_cExchange = static_cast<uint8_t>(m_wndCategory.GetItemData(0));
    FillInstruments();
    m_crSearch = kPromptColor;
    SetItemText(IDC_SEARCH_TEXT, kSearchHint);
    m_wndSearch.SetColors(m_crSearch, Rgb(255, 255, 255));
    if (auto* popup = dynamic_cast<Button*>(Item(IDC_POPUP))) popup->SetCheck(BST_CHECKED);
    if (auto* sound = dynamic_cast<Button*>(Item(IDC_SOUND))) sound->SetCheck(BST_CHECKED);
    FillThresholds();
    EnableThresholds();
    return true;
}

bool CDlgWarnset::IsSearchCategory() const {
    return m_wndCategory.GetCurSel() == m_wndCategory.GetCount() - 1;
}

// Every user of a row number goes through this function, so entries without a code book record are
// left out in the same places and the numbers keep matching the box.
std::vector<tagALL_CODE_INFO*> CDlgWarnset::CategoryInstruments() const {
    if (IsSearchCategory()) return m_Found;
    std::vector<tagALL_CODE_INFO*> instruments;
    if (const tagEXCHANGE_SORT_INFO* exchange = FindExchangeById(m_cExchange))
        for (const auto& entry : exchange->sortedCodes)
            if (tagALL_CODE_INFO* info = GetCodeInfoAt(entry->globalIndex)) instruments.push_back(info);
    return instruments;
}

std::string CDlgWarnset::ItemName(const tagALL_CODE_INFO& info) const {
    return IsSearchCategory() ? AlertText(info.m_szName) : AlertText(info.m_szShortName);
}

// Rebuilds the box for the current category and takes the marks from m_CodeList, so a choice made
// under one exchange shows again under another or in the search results.
void CDlgWarnset::FillInstruments() {
    if (!IsSearchCategory()) m_cExchange = static_cast<uint8_t>(m_wndCategory.GetItemData(m_wndCategory.GetCurSel()));
    m_wndInstruments.SetRedraw(false);
    // The box is emptied before m_Records, because its items are pointers to those records. Each
    // record is allocated on its own, so its address holds while the vector grows.
    m_wndInstruments.ResetContent();
    m_Records.clear();
    for (tagALL_CODE_INFO* info : CategoryInstruments()) {
        const bool chosen = std::find(m_CodeList.begin(), m_CodeList.end(), CodeOf(*info)) != m_CodeList.end();
        m_Records.push_back(std::make_unique<FREE_LIST_ITEM>(FREE_LIST_ITEM{ItemName(*info), chosen ? uint8_t{1} : uint8_t{0}}));
        const int item = m_wndInstruments.AddItem(m_Records.back().get());
        if (chosen) m_wndInstruments.SetSel(item, true);
    }
    m_wndInstruments.SetRedraw(true);
}

bool CDlgWarnset::IsMarked(int item) const {
    return item >= 0 && item < static_cast<int>(m_Records.size()) && m_Records[static_cast<size_t>(item)]->checked;
}

// NOTE: an item's selection follows its mark, so a click on a chosen
// instrument leaves it selected.
void CDlgWarnset::Mark(int item, bool chosen) {
    if (item < 0 || item >= static_cast<int>(m_Records.size())) return;
    m_Records[static_cast<size_t>(item)]->checked = chosen ? 1 : 0;
    m_wndInstruments.SetSel(item, chosen);
    m_wndInstruments.Invalidate();
}

void CDlgWarnset::FillChosen() {
    m_wndChosen.ResetContent();
    for (const std::string& code : m_CodeList)
        if (tagALL_CODE_INFO* info = FindCodeInfo(code)) m_wndChosen.AddString(AlertText(info->m_szName));
}

void CDlgWarnset::EnableThresholds() {
    const bool any = m_wndChosen.GetCount() > 0;
    if (Window* up = Item(IDC_UP)) up->Enable(any);
    if (Window* down = Item(IDC_DOWN)) down->Enable(any);
}

// Both sides are trimmed before comparing. Returns the first match or -1; the index is good only
// until m_Working next loses an alert.
int CDlgWarnset::WorkingIndex(const std::string& code) const {
    const std::string wanted(TrimRight(code));
    for (size_t i = 0; i < m_Working.size(); ++i)
        if (TrimRight(AlertText(m_Working[i].code)) == wanted) return static_cast<int>(i);
    return -1;
}

// The quote's price is the default for both boxes and a stored text replaces it side by side: an
// alert with up "12.5" and no down text, at a price of 11.80, shows 12.5 and 11.80. Without an
// alert the check boxes stay as they are.
void CDlgWarnset::ShowValues(const std::string& code) {
    // NOTE: a code without a quote (none yet, or no longer known) shows 0.
    const std::string price = AlertPriceText(code);
    m_strUp = m_strDown = price.empty() ? "0" : price;
    if (const int index = WorkingIndex(code); index >= 0) {
        const QX_STJUD& alert = m_Working[static_cast<size_t>(index)];
        if (!AlertText(alert.upText).empty()) m_strUp = AlertText(alert.upText);
        if (!AlertText(alert.downText).empty()) m_strDown = AlertText(alert.downText);
        if (auto* popup = dynamic_cast<Button*>(Item(IDC_POPUP))) popup->SetCheck(alert.priceMode != kNotifySound);
        if (auto* sound = dynamic_cast<Button*>(Item(IDC_SOUND))) sound->SetCheck(alert.priceMode != kNotifyPopup);
    }
    FillThresholds();
}

// NOTE: the boxes filled by the dialog are not the person's: only a box the
// person typed in turns its side on, so a side left alone stays off.
void CDlgWarnset::FillThresholds() {
    // Setting an edit's text raises EN_CHANGE, which OnCommand would take for typing; it ignores
    // the message while this flag is set.
    m_bFilling = true;
    SetItemText(IDC_UP, m_strUp);
    SetItemText(IDC_DOWN, m_strDown);
    m_bFilling = false;
    m_bUpChanged = m_bDownChanged = false;
}

// A code already chosen is skipped. Code and name are appended together, which keeps row n of the
// chosen box on m_CodeList[n], and the new row is selected so that Apply works on it.
void CDlgWarnset::AddCode(const tagALL_CODE_INFO& info, const std::string& name) {
    const std::string code = CodeOf(info);
    if (std::find(m_CodeList.begin(), m_CodeList.end(), code) != m_CodeList.end()) return;
    m_CodeList.push_back(code);
    m_wndChosen.SetCurSel(m_wndChosen.AddString(name));
}

void CDlgWarnset::AddAnchor(int item) {
    const std::vector<tagALL_CODE_INFO*> instruments = CategoryInstruments();
    if (item < 0 || item >= static_cast<int>(instruments.size())) return;
    // A click in a multiple-selection box toggles the row, so clicking a chosen instrument would
    // deselect it. Marking it again restores the selection, and nothing is added.
    if (IsMarked(item)) {
        Mark(item, true);
        return;
    }
    const tagALL_CODE_INFO& info = *instruments[static_cast<size_t>(item)];
    AddCode(info, ItemName(info));
    Mark(item, true);
    // Follows AddCode, which has just selected the new row, so the boxes show the values of the
    // code that Apply would store.
    ShowValues(CodeOf(info));
    m_wndInstruments.SetFocus();
    EnableThresholds();
}

void CDlgWarnset::Remove() {
    const int selected = m_wndChosen.GetCurSel();
    if (selected < 0) {
        PromptMessage(kChooseOne, "警告");
        return;
    }
    const std::string code = m_CodeList[static_cast<size_t>(selected)];
    m_CodeList.erase(m_CodeList.begin() + selected);
    m_wndChosen.DeleteString(selected);
    // The alert goes together with the choice, but only from the working copy; the owner's list
    // changes at the next Commit.
    if (const int index = WorkingIndex(code); index >= 0) m_Working.erase(m_Working.begin() + index);
    // The removed code may belong to the category on show, and refilling takes its mark and
    // selection away.
    FillInstruments();
    // Selects the row that moved up, or the new last one: after removing row 4 of rows 0 to 4,
    // four remain and min(4, 3) gives 3. An empty box gives -1, no selection.
    m_wndChosen.SetCurSel(std::min(selected, m_wndChosen.GetCount() - 1));
    EnableThresholds();
}

// Chooses the whole category without looking at kMaxAlerts, since the limit counts alerts and
// those are made one at a time in Apply.
void CDlgWarnset::SelectAll() {
    const std::vector<tagALL_CODE_INFO*> instruments = CategoryInstruments();
    for (size_t i = 0; i < instruments.size(); ++i) {
        AddCode(*instruments[i], ItemName(*instruments[i]));
        Mark(static_cast<int>(i), true);
    }
    EnableThresholds();
}

// Empties the alerts as well as the choice, so the next Commit leaves the owner with none. The
// loop clears the marks of the category on show; others take theirs from m_CodeList when they are
// filled.
void CDlgWarnset::ClearAll() {
    m_wndChosen.ResetContent();
    m_CodeList.clear();
    m_Working.clear();
    for (int i = 0; i < static_cast<int>(m_Records.size()); ++i) Mark(i, false);
    EnableThresholds();
}

// Code and name move together, or the row numbers would no longer match m_CodeList. The order of
// the alerts in m_Working is not touched.
void CDlgWarnset::MoveChosen(bool up) {
    const int selected = m_wndChosen.GetCurSel();
    if (selected < 0) {
        PromptMessage(kChooseOne, "警告");
        return;
    }
    const int target = up ? selected - 1 : selected + 1;
    if (target < 0 || target >= m_wndChosen.GetCount()) return;
    std::swap(m_CodeList[static_cast<size_t>(selected)], m_CodeList[static_cast<size_t>(target)]);
    const std::string text = m_wndChosen.GetText(selected);
    m_wndChosen.DeleteString(selected);
    // The target needs no correction after the deletion: moving row 1 down to 2 first shifts the
    // old row 2 to 1, and inserting at 2 lands just behind it.
    m_wndChosen.InsertString(target, text);
    m_wndChosen.SetCurSel(target);
}

// Finds the text anywhere in the short name, the full name or the initials, without regard to
// ASCII case. Several hits are listed under the search entry, a single hit under its own exchange.
void CDlgWarnset::Search(const std::string& text) {
    if (text.empty() || text == kSearchHint) return;
    m_Found.clear();
    const std::string wanted = AsciiUpper(text);
    const auto holds = [&](std::string_view field) { return AsciiUpper(field).find(wanted) != std::string::npos; };
    for (int i = 0; i < TheStore().GetCodeCount(); ++i) {
        tagALL_CODE_INFO* info = GetCodeInfoAt(i);
        if (!info) continue;
        const std::string initials = info->m_pDetail ? AlertText(info->m_pDetail->initials) : std::string();
        if (holds(AlertText(info->m_szShortName)) || holds(AlertText(info->m_szName)) || holds(initials))
            m_Found.push_back(info);
    }
    if (m_Found.empty()) {
        ShowMessageBox("没有找到此项", "警告", MB_OK, this);
        return;
    }
    // The caret goes on the instrument found, its selection as it was; ">"
    // takes the caret's item.
    if (m_Found.size() > 1) {
        // The category is switched before the fill, because CategoryInstruments returns m_Found
        // only while the search entry is selected.
        m_wndCategory.SetCurSel(m_wndCategory.GetCount() - 1);
        FillInstruments();
        m_wndInstruments.SetCaretIndex(0);
    } else {
        const tagALL_CODE_INFO* only = m_Found.front();
        // Stops before the last entry, which is the search entry and stands for no exchange. If no
        // exchange matches, the category stays as it was.
        for (int i = 0; i + 1 < m_wndCategory.GetCount(); ++i)
            if (m_wndCategory.GetItemData(i) == only->m_cExchangeId) m_wndCategory.SetCurSel(i);
        FillInstruments();
        const std::vector<tagALL_CODE_INFO*> instruments = CategoryInstruments();
        const auto at = std::find(instruments.begin(), instruments.end(), only);
        if (at != instruments.end()) m_wndInstruments.SetCaretIndex(static_cast<int>(at - instruments.begin()));
    }
    m_wndInstruments.SetFocus();
    SetItemText(IDC_SEARCH_TEXT, "");
}

// Reads the boxes into m_strUp and m_strDown even when it then refuses them. Apply converts those
// members, so this has to run first.
bool CDlgWarnset::CheckThresholds() {
    m_strUp = ItemText(IDC_UP);
    m_strDown = ItemText(IDC_DOWN);
    if (CheckNumberText(m_strDown) < 0) {
        ShowMessageBox("行情下坡中有非数字字符。", "", MB_OK, this);
        return false;
    }
    if (CheckNumberText(m_strUp) < 0) {
        ShowMessageBox("行情上坡中有非数字字符。", "", MB_OK, this);
        return false;
    }
    return true;
}

// Stores the boxes as the alert of the selected chosen row and commits at once. False means that
// nothing was stored, and OnOK then keeps the dialog open.
bool CDlgWarnset::Apply() {
    const int selected = m_wndChosen.GetCurSel();
    const std::string code = selected >= 0 ? m_CodeList[static_cast<size_t>(selected)] : std::string();
    const bool held = !code.empty() && WorkingIndex(code) >= 0;
    // NOTE: the limit refuses new alerts only; an existing one may be edited.
    if (m_Working.size() >= kMaxAlerts && !held) {
        ShowMessageBox("预警商品数量已达10上限，请删除一个后再添加预警商品。", "", MB_OK, this);
        return false;
    }
    if (selected < 0) {
        PromptMessage(kChooseOne, "警告");
        return false;
    }
    if (!CheckThresholds()) return false;
    tagALL_CODE_INFO* info = FindCodeInfo(code);
    if (!info) return false;
    tagQUOTE_SNAPSHOT snapshot{};
    int at = -1;
    // NOTE: an instrument no page shows has no quote yet; the code book
    // gives its exchange then, and its decimals come with its first quote.
    const bool quoted = ConverAccessSnapshot(code.c_str(), &snapshot, 1, &at);
    CopyAlertText(m_Alert.code, code);
    CopyAlertText(m_Alert.market, quoted ? AlertText(snapshot.market) : GetMarketOfCode(code.c_str()));
    CopyAlertText(m_Alert.name, AlertText(info->m_szShortName));
    m_Alert.decimals = quoted ? snapshot.decimals : 0;
    // For an existing alert the stored thresholds, switches and state come first, so a side the
    // user did not type in keeps its values.
    if (held) {
        const QX_STJUD& stored = m_Working[static_cast<size_t>(WorkingIndex(code))];
        std::copy(std::begin(stored.upText), std::end(stored.upText), m_Alert.upText);
        std::copy(std::begin(stored.downText), std::end(stored.downText), m_Alert.downText);
        m_Alert.upPrice = stored.upPrice;
        m_Alert.downPrice = stored.downPrice;
        m_Alert.priceState = stored.priceState;
        m_Alert.upOn = stored.upOn;
        m_Alert.downOn = stored.downOn;
    }
    const auto* popup = dynamic_cast<Button*>(Item(IDC_POPUP));
    const auto* sound = dynamic_cast<Button*>(Item(IDC_SOUND));
    m_Alert.priceMode = NotifyModeOf(popup && popup->GetCheck(), sound && sound->GetCheck(), m_Alert.priceMode);
    // NOTE: a typed threshold is taken even when it equals the price shown.
    if (m_bUpChanged) {
        const double value = std::strtod(m_strUp.c_str(), nullptr);
        // An up threshold of 0 is accepted, while the down side below needs a value above 0.
        // Number and text are replaced together, so the two cannot disagree.
        if (value >= 0) {
            m_Alert.upPrice = value;
            CopyAlertText(m_Alert.upText, m_strUp);
        }
        m_Alert.priceState = kAlertMonitoring;
        m_Alert.lastPrice = 0;
        m_Alert.upOn = 1;
    }
    if (m_bDownChanged) {
        const double value = std::strtod(m_strDown.c_str(), nullptr);
        if (value > 0) {
            m_Alert.downPrice = value;
            CopyAlertText(m_Alert.downText, m_strDown);
        }
        m_Alert.priceState = kAlertMonitoring;
        m_Alert.lastPrice = 0;
        m_Alert.downOn = 1;
    }
    CopyAlertText(m_Alert.setTime, AlertSetTimeNow());
    // An edited alert keeps its place in the list; a new one goes to the end.
    if (held) m_Working[static_cast<size_t>(WorkingIndex(code))] = m_Alert;
    else m_Working.push_back(m_Alert);
    Commit();
    return true;
}

// Hands the working copy to the owner in memory and does nothing without one. It does not call
// SaveFile.
void CDlgWarnset::Commit() {
    if (!m_pAlertList) return;
    // The list as edited, whole: a file may hold more alerts than the dialogs
    // let the user add, and none of them is dropped here.
    m_pAlertList->m_Alerts = m_Working;
    // Calling an empty std::function throws, so the hook is tested first. Codes are passed
    // trimmed, for existing alerts as well as new ones.
    if (m_pAlertList->m_addWatchedCode)
        for (const QX_STJUD& alert : m_Working) m_pAlertList->m_addWatchedCode(std::string(TrimRight(AlertText(alert.code))));
}

// Writes the head line and then one code per line in the chosen order. Thresholds and notify modes
// are not part of the file.
bool CDlgWarnset::ExportCodes(const std::string& path) const {
    std::string text = std::string(kCodeListHead) + "\r\n";
    for (const std::string& code : m_CodeList) text += code + "\r\n";
    return platform::WriteWholeFile(path, text);
}

// An unreadable file returns false and leaves the choice as it was. Otherwise the file replaces
// the choice, and m_Working is not touched. The head line decides only the return value; the lines
// after it are read either way.
bool CDlgWarnset::ImportCodes(const std::string& path) {
    const std::optional<std::string> bytes = platform::ReadWholeFile(path);
    if (!bytes) return false;
    std::istringstream lines(*bytes);
    std::string line;
    // getline splits at the line feed and leaves the carriage return that ExportCodes writes, so
    // "\r" and trailing blanks are cut before comparing.
    const auto withoutLineEnd = [](std::string& text) {
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    };
    std::getline(lines, line);
    withoutLineEnd(line);
    const bool headOk = line == kCodeListHead;
    // NOTE: the chosen list is emptied with the code list, so the two stay in
    // step; names are matched whole.
    m_CodeList.clear();
    m_wndChosen.ResetContent();
    while (std::getline(lines, line)) {
        withoutLineEnd(line);
        const std::string code = line;
        if (code.empty() || ConverGetCodeIndex(code.c_str()) < 0) continue;
        tagALL_CODE_INFO* info = FindCodeInfo(code);
        // Unknown and repeated codes are passed over before either list grows, so both gain the
        // same rows.
        if (!info || std::find(m_CodeList.begin(), m_CodeList.end(), code) != m_CodeList.end()) continue;
        m_CodeList.push_back(code);
        m_wndChosen.AddString(AlertText(info->m_szName));
    }
    EnableThresholds();
    return headOk;
}

void CDlgWarnset::OnOK() {
    if (!CheckThresholds()) return;
    // Without a selected row there is nothing for Apply to store, and the dialog can still close.
    // The Commit that follows then carries removals made by Remove or ClearAll.
    if (m_wndChosen.GetCurSel() >= 0 && !Apply()) return;
    Commit();
    Dialog::OnOK();
}

bool CDlgWarnset::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == IDC_UP && notifyCode == EN_CHANGE && !m_bFilling) m_bUpChanged = true;
    if (id == IDC_DOWN && notifyCode == EN_CHANGE && !m_bFilling) m_bDownChanged = true;
    if (id == IDC_CATEGORY && notifyCode == CBN_SELCHANGE) {
        FillInstruments();
        return true;
    }
    if (id == IDC_INSTRUMENTS && notifyCode == LBN_SELCHANGE) {
        // A click acts like the ">" button: both take the row under the caret, because a
        // multiple-selection box has no single current row.
        AddAnchor(m_wndInstruments.GetCaretIndex());
        return true;
    }
    if (id == IDC_CHOSEN && notifyCode == LBN_SELCHANGE) {
        const int selected = m_wndChosen.GetCurSel();
        if (selected >= 0) ShowValues(m_CodeList[static_cast<size_t>(selected)]);
        return true;
    }
    // A double click becomes the remove command and runs on into the switch, where Remove takes
    // the selected row.
    if (id == IDC_CHOSEN && notifyCode == LBN_DBLCLK) id = IDC_REMOVE;
    switch (id) {
    case IDC_ADD: AddAnchor(m_wndInstruments.GetCaretIndex()); return true;
    case IDC_REMOVE: Remove(); return true;
    case IDC_ALL: SelectAll(); return true;
    case IDC_CLEAR: ClearAll(); return true;
    case IDC_UPONE: MoveChosen(true); return true;
    case IDC_DOWNONE: MoveChosen(false); return true;
    case IDC_SEARCH:
        // While the hint colour is set the box holds no text of the user's, so the button does
        // nothing.
        if (m_crSearch != kPromptColor) Search(ItemText(IDC_SEARCH_TEXT));
        return true;
    case IDC_APPLY: Apply(); return true;
    case IDC_EXPORT:
        if (std::optional<std::string> path = AskFileName(CodeListRequest(true))) ExportCodes(*path);
        return true;
    case IDC_IMPORT:
        if (std::optional<std::string> path = AskFileName(CodeListRequest(false)))
            if (!ImportCodes(*path)) ShowMessageBox("Invalidate file format", "", MB_OK, this);
        return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}
