/*
 * Runs a dialog in which the user builds an ordered list of codes from the exchanges' entries, a
 * name search or a list file. The chosen codes are in m_listCode, and row i of the chosen list box
 * shows the name for code i, so each change is made to both. The candidate rows, m_Records and
 * m_CandidateCodes share an index in the same way, and InitList3 rebuilds the three together from
 * the combo box selection. OnCommand routes the controls' notifications to the handlers, which
 * add, remove, move, search, save and load. m_listCode has to be filled before OnInitDialog runs,
 * which shows its codes and marks them among the candidates.
 */
#include "lists/AddStock.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "common/controls/PromptMessage.h"
#include "lists/CodeListFile.h"
#include "lists/StockDlg.h"
#include "market/AllCodeInfo.h"
#include "market/CodeBookRecords.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/QuoteFieldTitles.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr int kHeaderHeight = 63;
constexpr const char* kSearchPrompt = "请输入代码";
// The combo box entry for search results. It is recognised by its place at the end, not by this
// text.
constexpr const char* kFoundList = "自选";
constexpr const char* kPickOne = "请选择一种商品";
constexpr const char* kWarning = "警告";

std::string Field(const char* text, size_t size) { return std::string(FixedFieldText(text, size)); }

std::string FullName(const tagALL_CODE_INFO& info) { return Field(info.m_szName, sizeof info.m_szName); }
std::string ShortName(const tagALL_CODE_INFO& info) { return Field(info.m_szShortName, sizeof info.m_szShortName); }

// The name cell of a code's quote; the code itself for a code the store does not know.
std::string NameCell(const std::string& code) {
    const tagALL_CODE_INFO* info = FindCodeInfo(code);
    // NOTE: an unknown code still gets its entry (its code), so the names
    // shown and the codes stay aligned by index.
    if (!info) return code;
    // The name in the quote record comes first; a missing record, a missing field or an empty text
    // falls through to the short name.
    if (info->m_pStock)
        if (std::optional<std::string> name = info->m_pStock->GetFieldText(FIELD_NAME); name && !name->empty())
            return *name;
    return ShortName(*info);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Cuts the fixed field at its size and trims blanks, so codes read from different records compare
// equal.
std::string PlainCode(const char* code, size_t size) {
    return std::string(FixedFieldText(code, size, kTrimBlanks));
}

void CCandidateList::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    // Set before the base class handles the key, so the flag already holds if that handling moves
    // the selection. Space is the exception: it counts as a pick, not as moving through the list.
    m_bKeyHeld = key != VK_SPACE;
    CFreeList1::OnKeyDown(key, repeatCount, flags);
}

void CCandidateList::OnKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    m_bKeyHeld = false;
    CFreeList1::OnKeyUp(key, repeatCount, flags);
}

FileDialogRequest CodeListFileRequest(bool save) {
    // The resource string holds the beginning of the filter text, up to the bracket that is closed
    // here.
    return ListFileRequest(save, LoadResourceString(31471) + "*.lst)", "lst");
}

DialogTemplate CAddStock::AddStockTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "选择商品";
    t.width = 320;
    t.height = 250;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    // LBS_NOTIFY makes the list boxes send the selection and double-click notifications that
    // OnCommand relies on.
    const uint32_t list = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
    // The import, export, OK and cancel buttons stand at 0, 0 here because OnInitDialog places
    // them from the real client size.
    t.items = {
        {ControlKind::Static, 0, "商品", 10, 44, 40, 10},
        {ControlKind::ComboBox, IDC_EXCHANGES, "", 10, 56, 120, 100,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {ControlKind::ListBox, IDC_CANDIDATES, "", 10, 74, 120, 120, list | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
        {ControlKind::Static, 0, "商品清单", 190, 44, 60, 10},
        {ControlKind::ListBox, IDC_CHOSEN, "", 190, 56, 120, 138, list},
        {ControlKind::Button, IDC_ADD, ">", 138, 60, 44, 14, button},
        {ControlKind::Button, IDC_REMOVE, "移走商品<<", 138, 80, 44, 14, button},
        {ControlKind::Button, IDC_ADD_ALL, "全选", 138, 100, 44, 14, button},
        {ControlKind::Button, IDC_REMOVE_ALL, "全部清除", 138, 120, 44, 14, button},
        {ControlKind::Button, IDC_UP, "上", 138, 140, 44, 14, button},
        {ControlKind::Button, IDC_DOWN, "下", 138, 160, 44, 14, button},
        {ControlKind::Static, 0, "种类选择", 10, 200, 40, 10},
        {ControlKind::Edit, IDC_SEARCH_TEXT, "", 52, 198, 78, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER},
        {ControlKind::Button, IDC_SEARCH, "查找", 138, 197, 44, 14, button},
        {ControlKind::Button, IDC_IMPORT, "导入", 0, 0, 30, 12, button},
        {ControlKind::Button, IDC_EXPORT, "导出", 0, 0, 30, 12, button},
        {ControlKind::Button, IDOK, "确定", 0, 0, 50, 14, button},
        {ControlKind::Button, IDCANCEL, "取消", 0, 0, 50, 14, button},
    };
    return t;
}

CAddStock::CAddStock(Window* parent) : Dialog(AddStockTemplate(), parent) {
    BindControl(IDC_EXCHANGES, m_wndExchanges);
    BindControl(IDC_CANDIDATES, m_wndCandidates);
    BindControl(IDC_CHOSEN, m_wndChosen);
    BindControl(IDC_SEARCH_TEXT, m_wndSearch);
    BindControl(IDOK, m_OK);
    BindControl(IDCANCEL, m_Cancel);
    BindControl(IDC_EXPORT, m_Export);
    BindControl(IDC_IMPORT, m_Import);
    BindControl(IDC_SEARCH, m_Search);
    BindControl(IDC_DOWN, m_Down);
    BindControl(IDC_UP, m_Up);
    BindControl(IDC_REMOVE, m_Remove);
    BindControl(IDC_ADD_ALL, m_AddAll);
    BindControl(IDC_REMOVE_ALL, m_RemoveAll);
    BindControl(IDC_ADD, m_Add);
    // The hook captures this, so it must not outlive the dialog; the destructor takes it off.
    m_wndSearch.onFocus = [this] { OnSearchFocus(); };
}

// Cleared before the members and the base are destroyed, so a late focus change cannot call into a
// half-destroyed dialog.
CAddStock::~CAddStock() { m_wndSearch.onFocus = nullptr; }

// The order of the three fills matters: InitList3 reads the combo box selection that InitList12
// makes, and marks candidates by the codes already in m_listCode.
bool CAddStock::OnInitDialog() {
    Dialog::OnInitDialog();
    InitSelStock();
    InitList12();
    InitList3();
    if (m_wndChosen.GetCount() > 0) {
        m_wndChosen.SetCurSel(0);
        // The first row is selected and cannot go up; if it is the only row, it cannot go down
        // either.
        m_Up.Enable(false);
        if (m_wndChosen.GetCount() == 1) m_Down.Enable(false);
    }
    // The colour doubles as a state: while it is kPromptColor, the box shows the prompt and not a
    // search text. OnSearchFocus and OnSearch both test it.
    m_crInput = kPromptColor;
    m_wndSearch.SetColors(m_crInput, Rgb(255, 255, 255));
    m_wndSearch.SetText(kSearchPrompt);
    struct Skin {
        CBitmapButton& button;
        uint32_t up;
        uint32_t down;
    };
    // Each button is paired with its bitmap resource ids, for the released and then the pressed
    // state.
    const Skin skins[] = {{m_OK, 565, 566},     {m_Cancel, 562, 563},  {m_Export, 639, 640}, {m_Import, 637, 638},
                          {m_Search, 725, 726}, {m_Down, 635, 636},    {m_Up, 633, 634},     {m_Remove, 631, 632},
                          {m_AddAll, 627, 628}, {m_RemoveAll, 625, 626}, {m_Add, 629, 630}};
    for (const Skin& skin : skins) skin.button.LoadBitmaps(skin.up, skin.down);
    const Rect client = ClientRect();
    // Placed from the right and bottom edges: OK ends at right - 101 and Cancel begins at right -
    // 95, which leaves 6 between them and 10 to the border.
    m_OK.Move(Rect::FromSize(client.right - 186, client.bottom - 30, 85, 24));
    m_Cancel.Move(Rect::FromSize(client.right - 95, client.bottom - 30, 85, 24));
    m_Export.Move(Rect::FromSize(6, client.bottom - 32, 46, 20));
    m_Import.Move(Rect::FromSize(55, client.bottom - 32, 46, 20));
    // Mode 1 works without list files; OnAddCode also holds it to kLimitedCodes entries.
    if (m_nMode == 1) {
        m_Export.Enable(false);
        m_Import.Enable(false);
    }
    return true;
}

void CAddStock::InitSelStock() {
    // One row for each code, in order, even for an unknown one; this sets up the shared index.
    for (const std::string& code : m_listCode) m_wndChosen.AddString(NameCell(code));
}

// Exchanges are added in store order because InitList3 hands the selected position back to
// GetExchangeAt. The search entry goes last, where SearchShown expects it.
void CAddStock::InitList12() {
    CManageHistoryData& store = TheStore();
    for (int i = 0; i < store.GetExchangeCount(); ++i)
        if (const tagEXCHANGE_UNSORT_INFO* exchange = store.GetExchangeAt(i))
            m_wndExchanges.AddString(Field(exchange->name, sizeof exchange->name));
    m_wndExchanges.AddString(kFoundList);
    m_wndExchanges.SetCurSel(0);
    if (const tagEXCHANGE_UNSORT_INFO* first = store.GetExchangeAt(0)) m_nExchangeId = first->id;
}

bool CAddStock::SearchShown() const {
    const int selected = m_wndExchanges.GetCurSel();
    // The first test matters for an empty combo box: no selection is -1 and the count less one is
    // also -1, which would otherwise match.
    return selected >= 0 && selected == m_wndExchanges.GetCount() - 1;
}

// The rows go first because they were added with raw pointers to the records that are freed next.
void CAddStock::FreeCandidates() {
    m_wndCandidates.ResetContent();
    m_Records.clear();
    m_CandidateCodes.clear();
}

// Rebuilds the candidates from the search results or the selected exchange. It must run again
// after the combo box selection is set by code and after a removal, as the marks are worked out
// only here.
void CAddStock::InitList3() {
    m_wndCandidates.SetRedraw(false);
    FreeCandidates();
    std::vector<Candidate> candidates;
    if (SearchShown()) {
        for (const tagALL_CODE_INFO* info : m_arrFound)
            candidates.push_back({PlainCode(info->m_szCode, sizeof info->m_szCode), FullName(*info)});
    } else if (const tagEXCHANGE_UNSORT_INFO* exchange = TheStore().GetExchangeAt(m_wndExchanges.GetCurSel())) {
        m_nExchangeId = exchange->id;
        if (const tagEXCHANGE_SORT_INFO* byId = FindExchangeById(exchange->id))
            for (const auto& entry : byId->unsortedCodes) {
                const std::string code = PlainCode(entry->code, sizeof entry->code);
                // The store's short name is preferred; the exchange entry's own name serves for a
                // code the store does not know.
                const tagALL_CODE_INFO* info = FindCodeInfo(code);
                candidates.push_back({code, info ? ShortName(*info) : Field(entry->fullName, sizeof entry->fullName)});
            }
    }
    for (const Candidate& candidate : candidates) {
        // Each record has its own heap allocation, so the pointer given to the list box stays
        // valid when m_Records grows.
        auto record = std::make_unique<FREE_LIST_ITEM>(FREE_LIST_ITEM{candidate.name, 0});
        const int index = m_wndCandidates.AddItem(record.get());
        // Codes already chosen come up marked, and the selection ends on the last of them.
        if (Holds(candidate.code)) {
            record->checked = 1;
            m_wndCandidates.SetCurSel(index);
        }
        m_Records.push_back(std::move(record));
        m_CandidateCodes.push_back(candidate.code);
    }
    m_wndCandidates.SetRedraw(true);
}

bool CAddStock::IsCandidateChecked(int index) const {
    return index >= 0 && index < std::ssize(m_Records) && m_Records[static_cast<size_t>(index)]->checked != 0;
}

bool CAddStock::Holds(const std::string& code) const {
    // NOTE: a page's codes may carry the store's padding blanks and the
    // store's entries are taken without: a code is the same either way.
    const std::string_view wanted = TrimRight(code);
    // Both sides are trimmed, so "AB " and "AB" count as one code. The list is scanned in full
    // when nothing matches.
    return std::any_of(m_listCode.begin(), m_listCode.end(),
                       [wanted](const std::string& held) { return TrimRight(held) == wanted; });
}

CAddStock::Candidate CAddStock::CandidateAt(int index) const {
    // An index outside the rows gives an empty code and name.
    if (index < 0 || index >= std::ssize(m_CandidateCodes)) return {};
    return {m_CandidateCodes[static_cast<size_t>(index)], m_Records[static_cast<size_t>(index)]->text};
}

// Adds the code and its row together and selects the new row. It does not look for duplicates, so
// callers ask Holds first.
void CAddStock::AppendCode(const Candidate& candidate) {
    m_listCode.push_back(candidate.code);
    m_wndChosen.SetCurSel(m_wndChosen.AddString(candidate.name));
}

// List, combo and edit notifications are dealt with first by control; past the switch only button
// clicks are of interest. Ids without a handler, OK and Cancel among them, go to the base class.
bool CAddStock::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case IDC_EXCHANGES:
        if (notifyCode == CBN_SELCHANGE) InitList3();
        return true;
    case IDC_CANDIDATES:
        // Selecting a candidate is enough to add it; the add button runs the same handler.
        if (notifyCode == LBN_SELCHANGE) OnAddCode();
        return true;
    case IDC_CHOSEN:
        if (notifyCode == LBN_DBLCLK) OnRemove();
        if (notifyCode == LBN_SELCHANGE) OnSelchangeListsel();
        return true;
    case IDC_SEARCH_TEXT: return true;
    default: break;
    }
    if (notifyCode != BN_CLICKED) return Dialog::OnCommand(id, notifyCode);
    struct Handler {
        uint32_t id;
        void (CAddStock::*run)();
    };
    static constexpr Handler kHandlers[] = {
        {IDC_ADD, &CAddStock::OnAddCode},        {IDC_ADD_ALL, &CAddStock::OnSelall3},
        {IDC_REMOVE_ALL, &CAddStock::OnDeleteall}, {IDC_REMOVE, &CAddStock::OnRemove},
        {IDC_UP, &CAddStock::OnUpone},           {IDC_DOWN, &CAddStock::OnDownone},
        {IDC_SEARCH, &CAddStock::OnSearch},      {IDC_EXPORT, &CAddStock::OnSaveList},
        {IDC_IMPORT, &CAddStock::OnLoadList},
    };
    for (const Handler& handler : kHandlers)
        if (handler.id == id) {
            (this->*handler.run)();
            return true;
        }
    return Dialog::OnCommand(id, notifyCode);
}

void CAddStock::OnAddCode() {
    if (m_nMode == 1 && m_wndChosen.GetCount() == kLimitedCodes) return;
    // Moving through the list with the keyboard also changes the selection, and must not add every
    // row it passes.
    if (m_wndCandidates.MovingKeyHeld()) return;
    const int anchor = m_wndCandidates.GetCurSel();
    if (anchor < 0 || IsCandidateChecked(anchor)) return;
    const Candidate candidate = CandidateAt(anchor);
    // An unmarked row can still have its code in the list, for instance when two rows carry the
    // same code, so the codes are checked as well as the mark.
    if (!Holds(candidate.code)) {
        AppendCode(candidate);
        m_Records[static_cast<size_t>(anchor)]->checked = 1;
        m_wndCandidates.Invalidate(true);
    }
    m_wndCandidates.SetFocus();
}

// Marks every candidate and appends those not yet held, so the codes chosen earlier keep their
// places and the new ones follow in candidate order.
void CAddStock::OnSelall3() {
    for (int i = 0; i < std::ssize(m_Records); ++i) {
        m_Records[static_cast<size_t>(i)]->checked = 1;
        const Candidate candidate = CandidateAt(i);
        if (!Holds(candidate.code)) AppendCode(candidate);
    }
    m_wndCandidates.Invalidate(true);
}

void CAddStock::OnDeleteall() {
    m_wndChosen.ResetContent();
    m_listCode.clear();
    // The candidate rows stay and lose only their marks, so a repaint is enough and the list is
    // not rebuilt.
    for (const auto& record : m_Records) record->checked = 0;
    m_wndCandidates.SetCurSel(-1);
    m_wndCandidates.Invalidate(true);
}

void CAddStock::OnRemove() {
    const int selected = m_wndChosen.GetCurSel();
    if (selected < 0) {
        PromptMessage(kPickOne, kWarning);
        return;
    }
    m_wndChosen.DeleteString(selected);
    // The same index is removed from the codes as from the rows; the rebuild after it then drops
    // the candidate's mark.
    if (selected < std::ssize(m_listCode)) m_listCode.erase(m_listCode.begin() + selected);
    InitList3();
    const int count = m_wndChosen.GetCount();
    // The selection stays at the same position, or moves to the new last row: removing row 2 of
    // three leaves two, and min(2, 1) selects row 1.
    if (count > 0) m_wndChosen.SetCurSel(std::min(selected, count - 1));
}

void CAddStock::OnUpone() { Move(-1); }
void CAddStock::OnDownone() { Move(1); }

// Moves the selected entry by one place. Deleting and reinserting the row equals the swap of the
// codes only for a step of -1 or 1: from A B C, moving B down gives A C B both ways.
void CAddStock::Move(int step) {
    const int selected = m_wndChosen.GetCurSel();
    if (selected < 0) {
        PromptMessage(kPickOne, kWarning);
        return;
    }
    const int target = selected + step;
    // A move past either end is ignored without a message.
    if (target < 0 || target >= m_wndChosen.GetCount() || target >= std::ssize(m_listCode)) return;
    const std::string name = m_wndChosen.GetText(selected);
    m_wndChosen.DeleteString(selected);
    m_wndChosen.InsertString(target, name);
    std::swap(m_listCode[static_cast<size_t>(selected)], m_listCode[static_cast<size_t>(target)]);
    m_wndChosen.SetCurSel(target);
    if (step < 0) {
        // After a move up there is a row below, so Down is always possible; Up ends at row 0. The
        // other branch mirrors this.
        m_Up.Enable(target != 0);
        m_Down.Enable(true);
    } else {
        m_Down.Enable(target != m_wndChosen.GetCount() - 1);
        m_Up.Enable(true);
    }
}

void CAddStock::OnSelchangeListsel() {
    const int selected = m_wndChosen.GetCurSel();
    m_Down.Enable(selected != m_wndChosen.GetCount() - 1);
    m_Up.Enable(selected != 0);
}

void CAddStock::OnSearchFocus() {
    // Only the first focus clears the box; once the prompt is gone, typed text survives later
    // focus changes.
    if (m_crInput != kPromptColor) return;
    m_wndSearch.SetText("");
    m_crInput = 0;
    m_wndSearch.SetColors(m_crInput, Rgb(255, 255, 255));
}

void CAddStock::OnSearch() {
    // The prompt is still showing, so there is no search text to use.
    if (m_crInput == kPromptColor) return;
    const std::string typed = m_wndSearch.Text();
    m_arrFound.clear();
    if (typed.empty()) return;
    // Raised to upper case, as the short name is below, so their comparison ignores case.
    const std::string text = platform::GbkToUpper(typed);
    CManageHistoryData& store = TheStore();
    for (int i = 0; i < store.GetCodeCount(); ++i) {
        tagALL_CODE_INFO* info = store.GetCodeInfoAt(i);
        if (!info) continue;
        // Without a detail record the initials are empty and cannot match, since the search text
        // is not empty here.
        const std::string initials =
            info->m_pDetail ? Field(info->m_pDetail->initials, sizeof info->m_pDetail->initials) : std::string();
        if (Contains(platform::GbkToUpper(ShortName(*info)), text) || Contains(FullName(*info), text) ||
            Contains(initials, text))
            m_arrFound.push_back(info);
    }
    if (m_arrFound.empty()) {
        ShowMessageBox("没有找到此项", kWarning);
        return;
    }
    // Several matches are shown under the last combo box entry, which makes InitList3 read
    // m_arrFound.
    if (m_arrFound.size() > 1) {
        ShowFound(m_wndExchanges.GetCount() - 1, 0);
        return;
    }
    // A single match is shown within its own exchange: the index selects the combo box entry and
    // the record supplies the codes to search.
    const tagALL_CODE_INFO& found = *m_arrFound.front();
    const int exchangeIndex = GetExchangeIndexById(found.m_cExchangeId);
    const tagEXCHANGE_SORT_INFO* exchange = FindExchangeById(found.m_cExchangeId);
    if (exchangeIndex < 0 || !exchange) return;
    const std::string code = PlainCode(found.m_szCode, sizeof found.m_szCode);
    // The place in unsortedCodes is also the candidate row, because InitList3 adds one row for
    // each entry in the same order.
    for (size_t place = 0; place < exchange->unsortedCodes.size(); ++place)
        if (PlainCode(exchange->unsortedCodes[place]->code, sizeof exchange->unsortedCodes[place]->code) == code) {
            ShowFound(exchangeIndex, static_cast<int>(place));
            return;
        }
}

void CAddStock::ShowFound(int exchangeIndex, int place) {
    // A selection set by code sends no notification, so the candidates are rebuilt explicitly. The
    // caret is placed afterwards, as the rebuild moves the selection and renews the rows.
    m_wndExchanges.SetCurSel(exchangeIndex);
    InitList3();
    // NOTE: the caret goes to the found entry without adding it: the
    // selection change of a program is not the user's pick.
    m_wndCandidates.SetCurSel(place);
    m_wndCandidates.SetFocus();
    m_wndSearch.SetText("");
}

void CAddStock::OnSaveList() {
    const std::optional<std::string> path = AskFileName(CodeListFileRequest(true));
    // A cancelled dialog and an empty name both end here.
    if (!path || path->empty()) return;
    // NOTE: written whole by temporary file and rename: a failed write keeps the old file.
    platform::WriteWholeFile(*path, EncodeCodeListFile(m_listCode));
}

void CAddStock::OnLoadList() {
    const std::optional<std::string> path = AskFileName(CodeListFileRequest(false));
    if (!path || path->empty()) return;
    const std::optional<std::string> bytes = platform::ReadWholeFile(*path);
    // An unreadable file returns before anything is cleared, so the current list stays.
    if (!bytes) return;
    const CodeListFileContent content = DecodeCodeListFile(*bytes);
    if (!content.hasMarker) ShowMessageBox("Invalidate file format", "");
    m_listCode.clear();
    m_wndChosen.ResetContent();
    for (const std::string& line : content.codes) {
        const tagALL_CODE_INFO* info = FindCodeInfo(line);
        // Unknown codes and repeats are dropped before either list is touched, so codes and rows
        // stay aligned: lines A, A and an unknown X leave just A.
        if (!info || Holds(line)) continue;
        m_listCode.push_back(line);
        m_wndChosen.AddString(FullName(*info));
    }
}

void CAddStock::OnDestroy() {
    // Done before the base class tears the window down, while the list box can still be emptied
    // ahead of its records.
    FreeCandidates();
    Dialog::OnDestroy();
}

// OnPaint draws the whole background, so erasing it first would only add flicker.
bool CAddStock::OnEraseBackground(DeviceContext&) { return false; }

void CAddStock::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    PaintListDialogBackground(dc, client, "colorful_bg(for7-21-33).bmp",
                              Rect{client.left, client.top, client.right, client.top + kHeaderHeight});
}
