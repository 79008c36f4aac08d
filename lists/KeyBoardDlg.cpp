#include "lists/KeyBoardDlg.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <utility>

#include "common/FieldText.h"
#include "common/QX_TOOL.h"
#include "indicators/IndicatorIdentity.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "market/PinyinInitials.h"
#include "platform/Text.h"
#include "platform/ui/Font.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

struct IndicatorEntry {
    const char* name;
    const char* description;
};


constexpr IndicatorEntry kShortcuts[] = {{"H", "最高价"}, {"L", "最低价"}, {"K", "K线叠加"}};

// What a field of N bytes keeps of a text: all of a text that fits, which
// needs no walk over its characters for the cut.
template <size_t N>
std::string_view FieldCut(std::string_view text) {
    return text.size() < N ? text : platform::GbkPrefix(text, N - 1);
}

// Into a field still zeroed, as every item's is when it is filled.
template <size_t N>
void Put(char (&field)[N], std::string_view text) {
    const std::string_view cut = FieldCut<N>(text);
    std::memcpy(field, cut.data(), cut.size());
}

template <size_t N>
std::string Get(const char (&field)[N]) {
    return std::string(FixedFieldText(field));
}

// The first character's code, as the character reader gives it.
uint16_t FirstCharacter(std::string_view text) {
    std::string padded(text);
    padded.append(2, '\0');
    uint16_t position = 0;
    return GetNextGBChar(padded.c_str(), &position);
}

bool StartsWithOneByteCharacter(std::string_view text) { return (FirstCharacter(text) & 0xFF) < 0x80; }

// Lower-cases ASCII letters only, stepping over double-byte characters.
std::string GbkToLower(std::string_view gbk) {
    std::string lower(gbk);
    for (size_t i = 0; i < lower.size(); ++i) {
        const auto c = static_cast<unsigned char>(lower[i]);
        if (platform::IsGbkLeadByte(c)) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z') lower[i] = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// A typed key that goes into the edit: its character, or 0.
char TypedCharacter(uint32_t key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return static_cast<char>(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return static_cast<char>('0' + (key - VK_NUMPAD0));
    return 0;
}

}  // namespace

DialogTemplate CKeyBoardDlg::MakeTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.width = 98;
    t.height = 141;
    t.style = WS_POPUP;
    t.fontFace = "System";
    t.items = {
        {ControlKind::Static, 0xFFFF, "键盘精灵", 2, 2, 33, 9},
        {ControlKind::Static, IDC_CLOSE_PICTURE, "", 85, 1, 10, 12, WS_CHILD | WS_VISIBLE | SS_BITMAP},
        {ControlKind::Edit, IDC_WIZARD_EDIT, "", 1, 18, 95, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {ControlKind::ListBox, IDC_WIZARD_LIST, "", 1, 31, 96, 110,
         WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT},
        {ControlKind::Button, IDOK, "OK", 1, 116, 6, 7, WS_CHILD | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 0, 116, 6, 7, WS_CHILD | BS_PUSHBUTTON},
    };
    return t;
}

CKeyBoardDlg::CKeyBoardDlg() : Dialog(MakeTemplate()) {
    BindControl(IDC_WIZARD_LIST, m_List);
    BindControl(IDC_WIZARD_EDIT, m_Edit);
}

CKeyBoardDlg::~CKeyBoardDlg() {
    // The list's rows point at the items; the list goes first.
    if (Exists()) Destroy();
}

std::string CKeyBoardDlg::GetPYIndex(uint16_t code) {
    if (const char letter = PinyinRangeLetter(code)) return std::string(1, letter);
    if (code <= 0xB0A0) return std::string(1, static_cast<char>(code & 0xFF));
    return {};
}

namespace {

// A text upper-cased as platform::GbkToUpper does it, on the stack when it
// is short: the narrowing upper-cases every kept item's key per keystroke.
class UpperText {
public:
    explicit UpperText(std::string_view text) {
        char* into = small_;
        if (text.size() >= sizeof small_) {
            large_.assign(text);
            into = large_.data();
        } else {
            text.copy(small_, text.size());
            small_[text.size()] = '\0';
        }
        platform::GbkToUpperInPlace(into);
        view_ = std::string_view(into, text.size());
    }
    UpperText(const UpperText&) = delete;
    UpperText& operator=(const UpperText&) = delete;
    std::string_view View() const { return view_; }

private:
    char small_[64];
    std::string large_;
    std::string_view view_;
};

}  // namespace

bool CKeyBoardDlg::MatchKey(std::string_view key, std::string_view typed) {
    if (typed.size() > key.size()) return false;
    const UpperText upperKey(key);
    const UpperText upperTyped(typed);
    if (upperKey.View().find(upperTyped.View()) != std::string_view::npos) return true;
    // NOTE: "XEU   " is compared without its trailing blanks, so a short name
    // stored with or without them is found.
    const std::string_view trimmed = key.substr(0, key.find_last_not_of(' ') + 1);
    return platform::EqualsIgnoreCase(trimmed, "XEU") &&
           std::string_view("EUR   ").find(upperTyped.View()) != std::string_view::npos;
}

bool CKeyBoardDlg::MatchCode(std::string_view code, std::string_view typed) {
    const std::string_view trimmed = code.substr(0, code.find_last_not_of(' ') + 1);
    if (typed.empty() || typed.size() > trimmed.size()) return false;
    return platform::GbkToUpper(trimmed).find(platform::GbkToUpper(typed)) != std::string::npos;
}

bool CKeyBoardDlg::MatchInitials(std::string_view name, std::string_view typed) {
    if (typed.empty()) return false;
    const std::string upperTyped = platform::GbkToUpper(typed);
    std::string padded(name);
    const size_t length = padded.size();
    padded.append(2, '\0');
    uint16_t position = 0;
    for (char wanted : upperTyped) {
        // A name with fewer characters than the typed text does not match.
        if (position >= length) return false;
        const std::string letters = GetPYIndex(GetNextGBChar(padded.c_str(), &position));
        if (letters.find(wanted) == std::string::npos) return false;
    }
    return true;
}

void CKeyBoardDlg::MakeFixedItems() {
    m_Shortcuts.clear();
    m_Items.clear();
    for (const IndicatorEntry& entry : kShortcuts) {
        auto item = std::make_unique<tagWIZARD_ITEM>();
        item->type = tagWIZARD_ITEM::kShortcut;
        Put(item->key, entry.name);
        Put(item->display, entry.description);
        Put(item->match, entry.name);
        item->value = static_cast<unsigned char>(entry.name[0]);
        m_Shortcuts.push_back(std::move(item));
    }
    // The rows with a wizard key, in id order: the tick panes and the
    // price averages have none.
    for (const IndicatorIdentity& indicator : AllIndicatorIdentities()) {
        if (!*indicator.wizardKey) continue;
        auto item = std::make_unique<tagWIZARD_ITEM>();
        item->type = tagWIZARD_ITEM::kIndicator;
        Put(item->key, indicator.wizardKey);
        Put(item->display, indicator.wizardText);
        Put(item->match, indicator.wizardKey);
        item->value = indicator.id;
        m_Items.push_back(std::move(item));
    }
    CManageHistoryData& store = TheStore();
    const auto lock = store.ReadLockCodeTables();
    for (const auto& exchange : store.ExchangesLocked()) {
        if (!exchange) continue;
        auto item = std::make_unique<tagWIZARD_ITEM>();
        item->type = tagWIZARD_ITEM::kExchange;
        Put(item->key, Get(exchange->code));
        Put(item->display, Get(exchange->name));
        Put(item->match, Get(exchange->code));
        item->value = exchange->id;
        m_Items.push_back(std::move(item));
    }
}

bool CKeyBoardDlg::OnInitDialog() {
    MakeFixedItems();
    SetBackgroundColor(kBackgroundColor);
    SetOpacity(kAlpha);
    Font editFont;
    editFont.height = 24;
    editFont.face = "黑体";
    m_Edit.SetFont(editFont);
    m_Edit.SetColors(Rgb(255, 255, 255), Rgb(0, 0, 0));
    m_List.SetListColor(Rgb(0, 0, 0));
    for (Window* child : Children())
        if (auto* label = dynamic_cast<StaticControl*>(child)) label->SetTextColor(Rgb(255, 255, 255));
    if (auto* close = dynamic_cast<StaticControl*>(Item(IDC_CLOSE_PICTURE)))
        if (const std::optional<Bitmap> picture = LoadNumberedBitmap(kCloseBitmap)) close->SetBitmap(*picture);
    SetRoundRectRegion(Size{6, 6});
    return true;
}

void CKeyBoardDlg::OnDestroy() {
    ClearResults();
    m_Items.clear();
    m_Shortcuts.clear();
    m_SpareInstruments.clear();
    Dialog::OnDestroy();
}

void CKeyBoardDlg::ClearResults() {
    if (m_List.Exists() && m_List.GetCount() > 0) m_List.ResetContent();
    ReleaseResults();
    m_strPrevious.clear();
}

void CKeyBoardDlg::ReleaseResults() {
    for (std::unique_ptr<tagWIZARD_ITEM>& item : m_Instruments) m_SpareInstruments.push_back(std::move(item));
    m_Instruments.clear();
    m_Results.clear();
}

std::vector<tagWIZARD_ITEM*> CKeyBoardDlg::Results() {
    std::vector<tagWIZARD_ITEM*> items;
    items.reserve(m_Results.size());
    for (Result& result : m_Results)
        if (tagWIZARD_ITEM* item = ItemOf(result)) items.push_back(item);
    return items;
}

tagWIZARD_ITEM* CKeyBoardDlg::ItemOf(Result& result) {
    if (result.handedOver) return nullptr;
    if (result.item || result.entry == kNoEntry) return result.item;
    const CCodeSearchIndex::Entry& entry = m_Index.Entries()[result.entry];
    std::unique_ptr<tagWIZARD_ITEM> item = NewInstrumentItem();
    item->type = tagWIZARD_ITEM::kInstrument;
    Put(item->key, m_Index.Code(entry));
    Put(item->display, m_Index.Name(entry));
    Put(item->match, m_Index.ShortName(entry));
    Put(item->initials, m_Index.Initials(entry));
    result.item = item.get();
    m_Instruments.push_back(std::move(item));
    return result.item;
}

std::string CKeyBoardDlg::RowText(const Result& result) const {
    // An instrument's name is its entry's text, which fits the item's field.
    if (result.entry != kNoEntry) return std::string(m_Index.Name(m_Index.Entries()[result.entry]));
    return Get(result.item->display);
}

std::unique_ptr<tagWIZARD_ITEM> CKeyBoardDlg::NewInstrumentItem() {
    if (m_SpareInstruments.empty()) return std::make_unique<tagWIZARD_ITEM>();
    std::unique_ptr<tagWIZARD_ITEM> item = std::move(m_SpareInstruments.back());
    m_SpareInstruments.pop_back();
    // NOTE: zeroed whole, at once, for the caller's texts: each field's
    // tail cleared on its own was a call each.
    *item = tagWIZARD_ITEM{};
    return item;
}

// NOTE: a full search starts from empty results and visits every item once,
// so no item can be there twice: no look-up is needed before appending.
void CKeyBoardDlg::Append(tagWIZARD_ITEM* item, uint32_t entry) { m_Results.push_back(Result{item, entry}); }

namespace {

// A typed six-digit code also matches its "Z" form; empty when it has none.
std::string CodeAlternative(const std::string& text) {
    if (text.size() != 6 || text[0] < '0' || text[0] > '9') return {};
    std::string alternative = platform::GbkToUpper(CQX_TOOL::MapCodePrefix(text));
    return alternative == text ? std::string() : alternative;
}

}  // namespace

void CKeyBoardDlg::FullSearch(const std::string& text) {
    // NOTE: the list keeps its rows until the refill that follows replaces
    // them (taking their records); the items they name stay alive meanwhile,
    // and its rows past the new results' count read as empty.
    ReleaseResults();
    if (text.size() == 1)
        for (const auto& shortcut : m_Shortcuts)
            if (MatchKey(shortcut->match, text)) Append(shortcut.get());
    const bool latin = text[0] >= 'A' && text[0] <= 'Z';
    for (const auto& item : m_Items)
        if (MatchKey(item->match, text) || (latin && MatchInitials(item->display, text))) Append(item.get());
    if (m_CurrentSection && m_CurrentSection() == kSectionWithoutInstruments) return;
    const bool byInitials = StartsWithOneByteCharacter(text);
    const std::string alternative = CodeAlternative(text);
    const CCodeSearchIndex::Typed typed(text);
    const CCodeSearchIndex::Typed typedAlternative(alternative);
    // NOTE: the tables' lock is taken once for the pass, not per record.
    CManageHistoryData& store = TheStore();
    const auto lock = store.ReadLockCodeTables();
    m_Index.RefreshLocked(store);
    const std::vector<CCodeSearchIndex::Entry>& entries = m_Index.Entries();
    for (uint32_t at = 0; at < entries.size(); ++at) {
        const CCodeSearchIndex::Entry& entry = entries[at];
        // NOTE: the code is matched beside the short name: many short names
        // are Chinese, and a trader types the code he knows.
        const auto byKey = [&](const CCodeSearchIndex::Typed& wanted) {
            return m_Index.MatchesShortName(entry, wanted) || m_Index.MatchesCode(entry, wanted);
        };
        if (!byKey(typed) && !(byInitials && m_Index.FindInInitials(entry, typed) != std::string::npos) &&
            (alternative.empty() || !byKey(typedAlternative)))
            continue;
        Append(nullptr, at);
    }
}

bool CKeyBoardDlg::KeepsItem(const Result& result, const CCodeSearchIndex::Typed& typed, bool byInitials,
                             size_t& place) const {
    place = std::string::npos;
    const std::string_view text = typed.text;
    std::string_view initials;
    if (result.entry != kNoEntry) {
        // The item's code, name, short name and initials are its entry's
        // texts: they fit its fields, but for initials of the field's whole
        // width, which the item keeps cut.
        const CCodeSearchIndex::Entry& indexed = m_Index.Entries()[result.entry];
        if (m_Index.MatchesShortName(indexed, typed) || m_Index.MatchesCode(indexed, typed)) return true;
        if (!byInitials) return false;
        if (indexed.initialsLength == 0) return MatchInitials(m_Index.Name(indexed), text);
        if (indexed.initialsLength < sizeof tagWIZARD_ITEM::initials) {
            place = m_Index.FindInInitials(indexed, typed);
            return place != std::string::npos;
        }
        initials = FieldCut<sizeof tagWIZARD_ITEM::initials>(m_Index.Initials(indexed));
        if (initials.empty()) return MatchInitials(m_Index.Name(indexed), text);
    } else {
        const tagWIZARD_ITEM& item = *result.item;
        if (MatchKey(FixedFieldText(item.match), text) ||
            (item.type == tagWIZARD_ITEM::kInstrument && MatchCode(FixedFieldText(item.key), text)))
            return true;
        if (!byInitials) return false;
        initials = FixedFieldText(item.initials);
        if (initials.empty()) return MatchInitials(FixedFieldText(item.display), text);
    }
    place = CCodeSearchIndex::Find(initials, text);
    return place != std::string::npos;
}

void CKeyBoardDlg::NarrowSearch(const std::string& text) {
    const bool byInitials = StartsWithOneByteCharacter(text);
    const CCodeSearchIndex::Typed typed(text);
    std::deque<Result> narrowed;
    // NOTE: the results hold each item once (a full search visits every item
    // once, a narrowing keeps a subset), so no look-up is needed before
    // keeping one.
    std::vector<tagWIZARD_ITEM*> dropped;
    const std::vector<Result> previous = std::exchange(m_Results, {});
    for (size_t k = previous.size(); k-- > 0;) {
        const Result& result = previous[k];
        if (result.handedOver) continue;
        size_t place = std::string::npos;
        if (!KeepsItem(result, typed, byInitials, place)) {
            if (result.entry != kNoEntry && result.item) dropped.push_back(result.item);
            continue;
        }
        // Matches found further into the initials go to the end.
        const bool further = place != std::string::npos && place > 0;
        if (further || narrowed.empty())
            narrowed.push_back(result);
        else
            narrowed.push_front(result);
    }
    m_Results.assign(narrowed.begin(), narrowed.end());
    // The instruments dropped go once the narrowing is over.
    // NOTE: the instrument items owned are exactly the made items of the
    // results with an entry (an item is made for its result, a narrowing
    // and the chosen item's hand-over leave both sides alike), so they are
    // owned anew as kept or dropped instead of each being looked up among
    // the kept. The lists' room is made first: nothing can throw while the
    // items are held bare.
    m_SpareInstruments.reserve(m_SpareInstruments.size() + dropped.size());
    for (std::unique_ptr<tagWIZARD_ITEM>& owned : m_Instruments) owned.release();
    m_Instruments.clear();
    for (const Result& result : m_Results)
        if (result.entry != kNoEntry && result.item) m_Instruments.emplace_back(result.item);
    for (tagWIZARD_ITEM* item : dropped) m_SpareInstruments.emplace_back(item);
}

void CKeyBoardDlg::RefillList() {
    if (!m_List.Exists()) return;
    // NOTE: the rows keep the list's own height: a 13-pixel row would cut
    // the list's 20-pixel text. A row's text is made when it is drawn or
    // read, its item when it is chosen.
    const auto has = [this](int row) { return row >= 0 && static_cast<size_t>(row) < m_Results.size(); };
    m_List.ResetContent(CListBoxST::RowSource{
        static_cast<int>(m_Results.size()),
        [this, has](int row) { return has(row) ? RowText(m_Results[static_cast<size_t>(row)]) : std::string(); },
        [this, has](int row) -> void* { return has(row) ? ItemOf(m_Results[static_cast<size_t>(row)]) : nullptr; }});
    m_List.SetCurSel(0);
}

void CKeyBoardDlg::Search(std::string_view typed) {
    const std::string text = platform::GbkToUpper(typed);
    if (text.empty()) return;
    // A code with a "Z" form finds instruments the shorter text did not.
    // NOTE: only a text that grew from the last one searched narrows its
    // results; a first text, or one after the field was cleared, has none
    // to narrow, whatever its length.
    const bool full = m_strPrevious.empty() || text.size() < m_strPrevious.size() || text.compare(0, m_strPrevious.size(), m_strPrevious) != 0 ||
                      text.size() == 1 || !CodeAlternative(text).empty();
    if (full)
        FullSearch(text);
    else
        NarrowSearch(text);
    RefillList();
    m_strPrevious = text;
}

void CKeyBoardDlg::OnChangeEdit() {
    m_strEdit = m_Edit.Text();
    if (m_strEdit.empty())
        ClearResults();
    else
        Search(m_strEdit);
}

void CKeyBoardDlg::TypeCharacter(char character) {
    // The popup takes the keyboard, so the next keys reach its edit.
    if (IsVisible()) SetForegroundWindow();
    m_Edit.SetText(std::string(1, character));
    m_Edit.SetFocus();
    m_Edit.SetSel(1, 1);
}

void CKeyBoardDlg::OnOK() {
    m_strEdit = m_Edit.Text();
    const int row = m_List.Exists() ? m_List.GetCurSel() : -1;
    auto* item = row >= 0 ? static_cast<tagWIZARD_ITEM*>(m_List.GetItemDataPtr(row)) : nullptr;
    if (item && item != reinterpret_cast<tagWIZARD_ITEM*>(static_cast<intptr_t>(LB_ERR))) {
        std::unique_ptr<tagWIZARD_ITEM> owned;
        auto found = std::find_if(m_Instruments.begin(), m_Instruments.end(),
                                  [item](const std::unique_ptr<tagWIZARD_ITEM>& owned) { return owned.get() == item; });
        if (found != m_Instruments.end()) {
            owned = std::move(*found);
            m_Instruments.erase(found);
        }
        // NOTE: the result stays in its row's place, handed over: the rows
        // after it keep their texts.
        const auto first = std::find_if(m_Results.begin(), m_Results.end(), [item](const Result& result) {
            return !result.handedOver && result.item == item;
        });
        if (first != m_Results.end()) {
            first->handedOver = true;
            if (first->entry != kNoEntry) first->item = nullptr;
        }
        // NOTE: the row no longer names the item it handed over, which the
        // frame frees.
        m_List.SetItemDataPtr(row, nullptr);
        if (m_hTarget) {
            const auto wParam = reinterpret_cast<WParam>(item);
            if (owned)
                platform::ui::PostMessage(m_hTarget, WM_KEYBOARD_WIZARD_RESULT, wParam, 1, Payload(std::move(owned)));
            else
                platform::ui::PostMessage(m_hTarget, WM_KEYBOARD_WIZARD_RESULT, wParam, 1);
        }
    }
    Dialog::OnOK();
}

void CKeyBoardDlg::OnCancel() {
    ClearResults();
    Dialog::OnCancel();
}

bool CKeyBoardDlg::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == IDC_WIZARD_EDIT && notifyCode == EN_CHANGE) {
        OnChangeEdit();
        return true;
    }
    if (id == IDC_WIZARD_LIST && notifyCode == LBN_DBLCLK) {
        OnOK();
        return true;
    }
    return Dialog::OnCommand(id, notifyCode);
}

void CKeyBoardDlg::OnLButtonDown(uint32_t flags, Point point) {
    if (Window* close = Item(IDC_CLOSE_PICTURE)) {
        const Rect area = close->WindowRect();
        const Point screen = ClientToScreen(point);
        if (screen.x >= area.left && screen.x < area.right && screen.y >= area.top && screen.y < area.bottom)
            OnCancel();
    }
    // The popup has no caption: a press anywhere moves it.
    if (IsVisible()) StartMoveByPointer();
    Dialog::OnLButtonDown(flags, point);
}

bool CWizardEdit::PreTranslateMessage(const Message& message) {
    if (message.number == WM_KEYDOWN) m_bKeyArrived = true;
    return Edit::PreTranslateMessage(message);
}

bool CKeyBoardDlg::PreTranslateMessage(const Message& message) {
    const bool inEdit = m_Edit.TakeKeyArrived();
    if (message.number != WM_KEYDOWN) return Dialog::PreTranslateMessage(message);
    return TranslateKey(message, inEdit);
}

bool CKeyBoardDlg::TranslateKey(const Message& message, bool inEdit) {
    if (IsCycling()) return false;
    const auto key = static_cast<uint32_t>(message.wParam);
    // NOTE: the key's target stands for the focus: a popup that is not the
    // active window has no focus widget to ask.
    if ((key == VK_UP || key == VK_DOWN) && inEdit) {
        m_List.SetFocus();
        const int last = m_List.GetCount() - 1;
        const int current = m_List.GetCurSel();
        const int wanted = std::clamp(key == VK_UP ? current - 1 : current + 1, 0, std::max(last, 0));
        m_List.SetCurSel(wanted);
        return true;
    }
    if (!inEdit && key != VK_UP && key != VK_DOWN) {
        int start = 0;
        int end = 0;
        m_Edit.GetSel(start, end);
        if (const char typed = TypedCharacter(key)) m_Edit.SetText(GbkToLower(m_strEdit + typed));
        m_Edit.SetFocus();
        m_Edit.SetSel(start + 1, end + 1);
    }
    return Dialog::PreTranslateMessage(message);
}
