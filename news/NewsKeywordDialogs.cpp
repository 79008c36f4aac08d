/*
 * Three modal dialogs collect a news template's name and its keywords, using the list box as the
 * working copy until OK. Where a keyword is typed into a separate window, AskKeyword runs the
 * one-line editor and hands back its text. ListHasPrefix screens new entries, and JoinedKeywords
 * turns the list into slash-terminated text. The new-combination dialog leaves its results in its
 * own string members, while the dialog for an existing combination reads from and writes to the
 * caller's template, whose pointer has to be set before the run.
 */
#include "news/NewsKeywordDialogs.h"

#include "common/controls/PromptMessage.h"
#include "platform/Text.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
// Without LBS_SORT, AddString appends, so entries keep the order they were entered in and
// JoinedKeywords stores that order.
constexpr uint32_t kListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
constexpr uint32_t kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
// The text spells out the limit, so it has to change together with kNewsTemplateNameBytes.
constexpr char kNameTooLong[] = "新闻模板名称不能超过20字节!";

DialogTemplate KeywordDialogTemplate(uint32_t id, const char* caption, int width, int height, std::vector<DialogItem> items) {
    DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.width = width;
    t.height = height;
    t.fontPoints = 12;
    t.items = std::move(items);
    return t;
}

// OK and Cancel side by side at the bottom right.
void PlaceOkCancel(Dialog& dialog) {
    // Both buttons must already exist, as Item's result is used unchecked. With a client 400 wide,
    // OK spans 214 to 299 and Cancel 305 to 390, leaving a gap of 6 and a right margin of 10.
    const Rect client = dialog.ClientRect();
    dialog.Item(IDOK)->Move(Rect::FromSize(client.right - 186, client.bottom - 30, 85, 24));
    dialog.Item(IDCANCEL)->Move(Rect::FromSize(client.right - 95, client.bottom - 30, 85, 24));
}

// Inserting at the index just freed keeps the entry's place in the list, and so in the joined
// text.
void ReplaceEntry(ListBox& list, int index, const std::string& text) {
    list.DeleteString(index);
    list.InsertString(index, text);
}

// The keyword editor preset with `text`; the new text after OK.
std::optional<std::string> AskKeyword(Window* parent, const std::string& text) {
    CDlgModifyKeywd editor(parent);
    // Mode and text are set before DoModal because OnInitDialog reads both.
    editor.m_nMode = CDlgModifyKeywd::kKeywordMode;
    editor.m_strText = text;
    // Cancel gives nullopt, which callers can tell from an empty text confirmed with OK.
    if (editor.DoModal() != IDOK) return std::nullopt;
    return editor.m_strText;
}

}  // namespace

// Entries "A" and "B" give "A/B/"; an empty list gives an empty string. The closing slash matters,
// because CDlgSetNewsKeywd::OnInitDialog takes a keyword only where it finds a slash after it.
std::string JoinedKeywords(const ListBox& list) {
    std::string keywords;
    for (int i = 0; i < list.GetCount(); ++i) keywords += list.GetText(i) + "/";
    return keywords;
}

// The test runs one way: with "ABC" listed, "ab" is found but "abcd" is not, so a longer keyword
// can follow a shorter one but not the reverse. Empty text matches as soon as the list has an
// entry.
bool ListHasPrefix(const ListBox& list, const std::string& text) {
    const std::string upper = platform::GbkToUpper(text);
    for (int i = 0; i < list.GetCount(); ++i)
        if (platform::GbkToUpper(list.GetText(i)).compare(0, upper.size(), upper) == 0) return true;
    return false;
}

CDlgModifyKeywd::CDlgModifyKeywd(Window* parent)
    : Dialog(KeywordDialogTemplate(kTemplateId, "编辑关键字组合", 200, 80,
                      {{ControlKind::Static, IDC_LABEL, "输入关键字:", 10, 10, 180, 10, WS_CHILD | WS_VISIBLE},
                       {ControlKind::Edit, IDC_TEXT, "", 10, 24, 180, 14, kEditStyle},
                       {ControlKind::Button, IDOK, "确定", 40, 60, 40, 12, kButtonStyle},
                       {ControlKind::Button, IDCANCEL, "取消", 100, 60, 40, 12, kButtonStyle}}),
             parent) {
    BindControl(IDC_TEXT, m_wndText);
    BindControl(IDOK, m_Buttons[0]);
    BindControl(IDCANCEL, m_Buttons[1]);
}

bool CDlgModifyKeywd::OnInitDialog() {
    Dialog::OnInitDialog();
    m_Buttons[0].LoadBitmaps(705, 706);
    m_Buttons[1].LoadBitmaps(562, 563);
    const Rect client = ClientRect();
    // 176 is two 85-wide buttons and the gap of 6, so the pair is centred: in a client 300 wide,
    // OK starts at 62 and Cancel ends at 238.
    const int x = (client.Width() - 176) / 2;
    Item(IDOK)->Move(Rect::FromSize(x, client.bottom - 30, 85, 24));
    Item(IDCANCEL)->Move(Rect::FromSize(x + 91, client.bottom - 30, 85, 24));
    // The template's caption and label are worded for keywords, so only name mode replaces them.
    if (m_nMode == kNameMode) {
        SetText("编辑新闻模板名称");
        SetItemText(IDC_LABEL, "输入新闻模板名称:");
    }
    m_wndText.SetText(m_strText);
    return true;
}

void CDlgModifyKeywd::OnOK() {
    const std::string text = m_wndText.Text();
    // The limit counts bytes, so a double-byte character uses two: 20 bytes pass, 21 are refused.
    // Refusal returns before the base OnOK and leaves m_strText as it was. Keywords have no length
    // check here.
    if (m_nMode == kNameMode && text.size() > kNewsTemplateNameBytes) {
        PromptMessage(kNameTooLong);
        return;
    }
    m_strText = text;
    Dialog::OnOK();
}

CDlgAddNewsKey::CDlgAddNewsKey(Window* parent)
    : Dialog(KeywordDialogTemplate(kTemplateId, "新闻设置 - 新增关键字组合", 220, 190,
                      {{ControlKind::Static, 0, "名称:", 10, 30, 40, 10, WS_CHILD | WS_VISIBLE},
                       {ControlKind::Edit, IDC_NAME, "", 50, 28, 160, 14, kEditStyle},
                       {ControlKind::Edit, IDC_KEYWORD, "", 10, 48, 140, 14, kEditStyle},
                       {ControlKind::Button, IDC_ADD, "add", 156, 48, 54, 14, kButtonStyle},
                       {ControlKind::Button, IDC_EDIT, "EDIT", 10, 66, 40, 12, kButtonStyle},
                       {ControlKind::Button, IDC_DELETE, "DEL", 56, 66, 40, 12, kButtonStyle},
                       {ControlKind::ListBox, IDC_KEYWORDS, "", 10, 82, 200, 70, kListStyle},
                       {ControlKind::Button, IDOK, "确定", 110, 170, 40, 12, kButtonStyle},
                       {ControlKind::Button, IDCANCEL, "取消", 160, 170, 40, 12, kButtonStyle}}),
             parent) {
    BindControl(IDC_KEYWORDS, m_wndKeywords);
    BindControl(IDC_NAME, m_wndName);
    BindControl(IDC_KEYWORD, m_wndKeyword);
    // This order fixes what each m_Buttons index stands for; kBitmaps in OnInitDialog has to list
    // its pairs in the same order.
    const uint32_t ids[] = {IDOK, IDCANCEL, IDC_EDIT, IDC_DELETE, IDC_ADD};
    for (size_t i = 0; i < m_Buttons.size(); ++i) BindControl(ids[i], m_Buttons[i]);
}

bool CDlgAddNewsKey::OnInitDialog() {
    Dialog::OnInitDialog();
    static constexpr std::array<std::pair<uint32_t, uint32_t>, 5> kBitmaps{
        {{565, 566}, {562, 563}, {655, 656}, {659, 660}, {681, 682}}};
    for (size_t i = 0; i < m_Buttons.size(); ++i) m_Buttons[i].LoadBitmaps(kBitmaps[i].first, kBitmaps[i].second);
    PlaceOkCancel(*this);
    return true;
}

bool CDlgAddNewsKey::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case IDC_ADD: {
        const std::string typed = m_wndKeyword.Text();
        // The separate empty check is needed because ListHasPrefix answers false for any text
        // while the list is empty.
        if (!typed.empty() && !ListHasPrefix(m_wndKeywords, typed)) m_wndKeywords.AddString(typed);
        return true;
    }
    case IDC_EDIT: OnEdit(); return true;
    case IDC_DELETE:
        if (const int selected = m_wndKeywords.GetCurSel(); selected >= 0) m_wndKeywords.DeleteString(selected);
        return true;
    // Other ids, OK and Cancel among them, are left to the base class.
    default: return Dialog::OnCommand(id, notifyCode);
    }
}

void CDlgAddNewsKey::OnEdit() {
    const int selected = m_wndKeywords.GetCurSel();
    if (selected < 0) return;
    const std::optional<std::string> text = AskKeyword(this, m_wndKeywords.GetText(selected));
    // The old entry is still listed during the check, so confirming it unchanged, or shortened to
    // its own beginning, leaves the list as it is.
    if (text && !ListHasPrefix(m_wndKeywords, *text)) ReplaceEntry(m_wndKeywords, selected, *text);
}

// The result strings are filled only once the name has passed both checks. The keyword list may be
// empty, and m_strKeywords is then empty too.
void CDlgAddNewsKey::OnOK() {
    const std::string name = m_wndName.Text();
    if (name.empty()) {
        PromptMessage("新闻模板名称不能为空!");
        return;
    }
    if (name.size() > kNewsTemplateNameBytes) {
        PromptMessage(kNameTooLong);
        return;
    }
    m_strName = name;
    m_strKeywords = JoinedKeywords(m_wndKeywords);
    Dialog::OnOK();
}

CDlgSetNewsKeywd::CDlgSetNewsKeywd(Window* parent)
    : Dialog(KeywordDialogTemplate(kTemplateId, "新闻设置 - 编辑关键字组合", 220, 180,
                      {{ControlKind::Edit, IDC_NAME, "", 10, 28, 200, 14, kEditStyle | ES_READONLY},
                       {ControlKind::Button, IDC_ADD, "ADD", 10, 48, 40, 12, kButtonStyle},
                       {ControlKind::Button, IDC_EDIT, "EDIT", 56, 48, 40, 12, kButtonStyle},
                       {ControlKind::Button, IDC_DELETE, "DELETE", 102, 48, 40, 12, kButtonStyle},
                       {ControlKind::ListBox, IDC_KEYWORDS, "", 10, 64, 200, 80, kListStyle},
                       {ControlKind::Button, IDOK, "确定", 110, 160, 40, 12, kButtonStyle},
                       {ControlKind::Button, IDCANCEL, "取消", 160, 160, 40, 12, kButtonStyle}}),
             parent) {
    BindControl(IDC_KEYWORDS, m_wndKeywords);
    // Add comes before Edit and Delete here, unlike in CDlgAddNewsKey, so the two bitmap tables
    // are not interchangeable.
    const uint32_t ids[] = {IDOK, IDCANCEL, IDC_ADD, IDC_EDIT, IDC_DELETE};
    for (size_t i = 0; i < m_Buttons.size(); ++i) BindControl(ids[i], m_Buttons[i]);
}

bool CDlgSetNewsKeywd::OnInitDialog() {
    Dialog::OnInitDialog();
    static constexpr std::array<std::pair<uint32_t, uint32_t>, 5> kBitmaps{
        {{565, 566}, {562, 563}, {657, 658}, {655, 656}, {659, 660}}};
    for (size_t i = 0; i < m_Buttons.size(); ++i) m_Buttons[i].LoadBitmaps(kBitmaps[i].first, kBitmaps[i].second);
    PlaceOkCancel(*this);
    if (!m_pTemplate) return true;
    // For other kinds the list starts empty, and OK then leaves m_strText alone unless entries
    // were added.
    if (m_pTemplate->m_nKind == 1) {
        const std::string& keywords = m_pTemplate->m_strText;
        size_t start = 0;
        // For "A/B/" the slash at 1 yields "A" and moves start to 2, the slash at 3 yields "B" and
        // moves start to 4, and the next search finds nothing. Text after the last slash is not
        // listed.
        for (size_t slash = keywords.find('/'); slash != std::string::npos; slash = keywords.find('/', start)) {
            m_wndKeywords.AddString(keywords.substr(start, slash - start));
            start = slash + 1;
        }
    }
    SetItemText(IDC_NAME, m_pTemplate->m_strName);
    return true;
}

bool CDlgSetNewsKeywd::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case IDC_ADD: OnAdd(); return true;
    case IDC_EDIT: OnEdit(); return true;
    case IDC_DELETE:
        if (const int selected = m_wndKeywords.GetCurSel(); selected >= 0) m_wndKeywords.DeleteString(selected);
        return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}

// Cancelling the editor, or entering text that an existing entry begins with, adds nothing and
// shows no message.
void CDlgSetNewsKeywd::OnAdd() {
    const std::optional<std::string> text = AskKeyword(this, "");
    if (text && !ListHasPrefix(m_wndKeywords, *text)) m_wndKeywords.AddString(*text);
}

void CDlgSetNewsKeywd::OnEdit() {
    const int selected = m_wndKeywords.GetCurSel();
    if (selected < 0) return;
    if (const std::optional<std::string> text = AskKeyword(this, m_wndKeywords.GetText(selected)))
        ReplaceEntry(m_wndKeywords, selected, *text);
}

// The caller's template changes only here, so leaving by Cancel discards the edits made in the
// list. Only m_strText is written; the name and m_nKind stay as they were.
void CDlgSetNewsKeywd::OnOK() {
    // An emptied list keeps the old keywords.
    if (m_pTemplate && m_wndKeywords.GetCount() > 0) m_pTemplate->m_strText = JoinedKeywords(m_wndKeywords);
    Dialog::OnOK();
}
