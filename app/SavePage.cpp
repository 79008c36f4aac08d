/*
 * Asks for the name under which a custom page is to be saved and checks it; the page file itself
 * is not written here. OnOK runs AcceptName, then RecordRecentPage, and closes the dialog only
 * after both. They share m_strUpperName, the upper-case form used for comparisons and file names,
 * and m_nSaved, which starts at 0 for each showing. Names of built-in pages are refused, while an
 * existing custom page may be replaced after a question.
 */
#include "app/SavePage.h"

#include <filesystem>
#include <optional>

#include "app/LinkPageLists.h"
#include "common/controls/PromptMessage.h"
#include "pages/PageNames.h"
#include "pages/StartPageSet.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

namespace {

// Tall enough for the 24 pixel buttons that OnInitDialog places 30 above the bottom edge: 8 pixels
// remain over them and 6 below.
constexpr int kBottomBar = 38;
constexpr const char* kUserFolder = "TPT\\CUSTOM_TPT";

// A file that is missing or cannot be queried counts as writable. Only the owner's write
// permission is looked at.
bool IsReadOnly(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(platform::ResolvePath(path), error);
    if (error || !std::filesystem::exists(status)) return false;
    return (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

// The name of a recent-page entry: its text before the first comma.
std::string EntryName(const std::string& entry) {
    // "ABC,TPT\CUSTOM_TPT\ABC.TPT," gives "ABC". No comma, or one in first place, gives an empty
    // name, which matches no page because AcceptName refuses empty names.
    const size_t comma = entry.find(',');
    return comma == std::string::npos || comma == 0 ? std::string() : entry.substr(0, comma);
}

}  // namespace

void PaintPageDialogBackground(DeviceContext& dc, const Rect& client, const char* upper, const Rect& band) {
    const std::optional<Bitmap> bottom = Bitmap::LoadFile("IMAGE\\DlgBkg\\bottom_bar_bg.bmp");
    // Without the bar image nothing is painted at all; without the upper image the bar still is.
    if (!bottom) return;
    if (std::optional<Bitmap> image = Bitmap::LoadFile(std::string("IMAGE\\DlgBkg\\") + upper))
        dc.StretchBlt(band, *image, Rect{0, 0, image->Width(), image->Height()}, SRCCOPY);
    const Rect bar{client.left, client.bottom - kBottomBar, client.right, client.bottom};
    dc.StretchBlt(bar, *bottom, Rect{0, 0, bottom->Width(), bottom->Height()}, SRCCOPY);
}

// The buttons at 0,0 get their places in OnInitDialog, except the settings button, which is not
// visible.
DialogTemplate CSavePage::SavePageTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "另存为";
    t.width = 220;
    t.height = 190;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {ControlKind::Static, 0, "页面自定义名称:", 10, 12, 70, 10},
        {ControlKind::Edit, IDC_NAME, "", 82, 10, 128, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER},
        {ControlKind::ListBox, IDC_PAGES, "", 10, 30, 200, 120,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY},
        {ControlKind::Button, IDOK, "确定", 0, 0, 50, 14, button},
        {ControlKind::Button, IDCANCEL, "取消", 0, 0, 50, 14, button},
        {ControlKind::Button, IDC_SETTINGS, "设置", 0, 0, 50, 14, WS_CHILD | WS_TABSTOP},
    };
    return t;
}

CSavePage::CSavePage() : Dialog(SavePageTemplate()) {
    BindControl(IDC_PAGES, m_wndPages);
    BindControl(IDOK, m_OK);
    BindControl(IDCANCEL, m_Cancel);
}

bool CSavePage::OnInitDialog() {
    Dialog::OnInitDialog();
    m_nSaved = 0;
    for (const std::string& title : PageFileTitles(kUserFolder)) m_wndPages.AddString(title);
    const Rect client = ClientRect();
    m_OK.LoadBitmaps(565, 566);
    m_Cancel.LoadBitmaps(562, 563);
    m_OK.Move(Rect::FromSize(client.right - 186, client.bottom - 30, 85, 24));
    m_Cancel.Move(Rect::FromSize(client.right - 95, client.bottom - 30, 85, 24));
    return true;
}

bool CSavePage::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == IDC_PAGES && (notifyCode == LBN_SELCHANGE || notifyCode == LBN_DBLCLK)) {
        const int selected = m_wndPages.GetCurSel();
        // The name is copied before OnOK runs, since AcceptName reads the edit field and not the
        // list. A double click therefore picks and confirms in one go.
        if (selected >= 0) SetItemText(IDC_NAME, m_wndPages.GetText(selected));
        if (notifyCode == LBN_DBLCLK) OnOK();
        return true;
    }
    return Dialog::OnCommand(id, notifyCode);
}

// Searches the folder and its subfolders, returning 1 when found and -1 otherwise. A folder that
// cannot be opened counts as holding nothing. The comparison is exact, so the caller passes the
// upper-case name.
int CSavePage::FindTemplateFile(const std::string& name, const std::string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(platform::ResolvePath(folder), error)) {
        const std::string title = entry.path().filename().string();
        if (entry.is_directory()) {
            // Custom pages are left out because a match here refuses the name outright, whereas
            // AcceptName offers to replace those.
            if (title.empty() || title == "CUSTOM_TPT") continue;
            if (FindTemplateFile(name, folder + "\\" + title) > 0) return 1;
        } else if (title == name + ".TPT") {
            return 1;
        }
    }
    return -1;
}

// Only the sign matters to AcceptName: an index does not tell which of the four lists matched, and
// 0 also stands for a template file found on disk.
int CSavePage::NameExists(const std::string& name) {
    for (const std::vector<CUSTOM_TPT_LIST>* list : {&qxForTptList, &qxFutTptList, &qxGoldTptList, &qxStockTptList})
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].name == name) return static_cast<int>(i);
    return FindTemplateFile(name, "TPT") > 0 ? 0 : -1;
}

bool CSavePage::AcceptName() {
    m_strPageName = ItemText(IDC_NAME);
    // The limit counts bytes, so a Chinese character, two bytes in GBK, uses up two of it.
    if (m_strPageName.size() > kMostPageNameBytes) {
        PromptMessage("命名长度不能大于8字节");
        return false;
    }
    if (m_strPageName.empty()) {
        PromptMessage(LoadResourceString(61523), LoadResourceString(61524));
        return false;
    }
    // NOTE: the name becomes a file name: only plain name characters pass.
    if (!IsPlainPageName(m_strPageName)) {
        PromptMessage("页面名称只能由字母、数字、汉字、_和-组成", LoadResourceString(61524));
        return false;
    }
    // Converted before any comparison, so "abc" and "ABC" count as the same page.
    m_strUpperName = platform::GbkToUpper(m_strPageName);
    if (NameExists(m_strUpperName) >= 0) {
        PromptMessage("该名称已存在，请另取名!", LoadResourceString(31477));
        return false;
    }
    // The list holds the existing custom pages, so a match means replacing one. The user must
    // agree, and a read-only file still refuses.
    for (int i = 0; i < m_wndPages.GetCount(); ++i) {
        if (m_wndPages.GetText(i) != m_strUpperName) continue;
        if (PromptChoice(LoadResourceString(31661), LoadResourceString(31662)) != IDOK) return false;
        m_nSaved = 1;
        if (IsReadOnly(std::string(kUserFolder) + "\\" + m_strUpperName + ".TPT")) {
            PromptMessage(LoadResourceString(31663), LoadResourceString(31473));
            return false;
        }
        break;
    }
    return true;
}

// Adds the page to the recent list unless an entry with that name is there already. "ABC" is
// stored as "ABC,TPT\CUSTOM_TPT\ABC.TPT,", the form EntryName reads back.
void CSavePage::RecordRecentPage() {
    for (const CUSTOM_TPT_LIST& entry : qxCusTptList)
        if (EntryName(entry.name) == m_strUpperName) return;
    if (AppendCusTptEntry(m_strUpperName + ",TPT\\CUSTOM_TPT\\" + m_strUpperName + ".TPT,")) m_nSaved = 1;
}

void CSavePage::OnOK() {
    // A refused name leaves the dialog open for another try, with nothing recorded.
    if (!AcceptName()) return;
    RecordRecentPage();
    Dialog::OnOK();
}

// Nothing is erased here because OnPaint covers the client area with its two images.
bool CSavePage::OnEraseBackground(DeviceContext&) { return false; }

void CSavePage::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    // The upper band stops exactly where the bottom bar begins, so the two neither overlap nor
    // leave a gap.
    PaintPageDialogBackground(dc, client, "colorful_bg.bmp",
                              Rect{client.left, client.top, client.right, client.bottom - kBottomBar});
}
