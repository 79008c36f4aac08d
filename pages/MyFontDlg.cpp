/*
 * Lets the user pick a font record by category and row and change it through the platform's font
 * dialog. Selecting a category refills the font list and lands on its first row; selecting a row
 * records the index and refreshes the preview. ShownFont turns the pair of category and row into
 * an array element, and both the preview and the storing go through it. A stored choice goes
 * straight into the public arrays, so the caller has to fill them before the dialog opens.
 */
#include "pages/MyFontDlg.h"

#include <optional>

#include "common/controls/PromptMessage.h"
#include "platform/ui/StandardDialogs.h"

using namespace platform::ui;

namespace {

// The order equals the Category values, since SelectCategory uses the category as the list row and
// OnCommand uses the row as the category.
constexpr const char* kCategoryNames[] = {"报价窗口", "新闻窗口", "图形窗口"};
constexpr const char* kQuoteFonts[] = {"列表字体"};
constexpr const char* kNewsFonts[] = {"标题字体", "正文字体"};
// Row n is m_Fonts[1 + n], so the six names end at m_Fonts[6], the last element; another name
// needs a larger array.
constexpr const char* kChartFonts[] = {"指标字体", "坐标字体", "正文字体", "标题字体", "列表字体", "基本资料字体"};
constexpr const char* kSample = "在用字体 AaBb 123";

int CategoryOfView(int initial) {
    switch (initial) {
    case 2: return CMyFontDlg::kQuote;
    case 3: return CMyFontDlg::kNews;
    default: return CMyFontDlg::kChart;
    }
}

}  // namespace

DialogTemplate CMyFontDlg::FontTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "字体设置";
    t.width = 244;
    t.height = 216;
    const uint32_t push = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // LBS_NOTIFY makes the list boxes report LBN_SELCHANGE, which OnCommand depends on.
    const uint32_t list = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY;
    t.items = {
        {ControlKind::Static, 0, "窗口类别", 8, 6, 100, 10},
        {ControlKind::ListBox, IDC_CATEGORY, "", 8, 16, 100, 50, list},
        {ControlKind::Static, 0, "字体类别：", 8, 72, 100, 10},
        {ControlKind::ListBox, IDC_FONTS, "", 8, 82, 100, 100, list},
        {ControlKind::Button, IDC_TAKE_FONT, "选中字体<<", 120, 82, 60, 14, push},
        {ControlKind::Static, 0, "在用字体", 120, 106, 110, 10},
        {ControlKind::Static, IDC_PREVIEW, "", 120, 118, 116, 40},
        {ControlKind::Button, IDOK, "结束", 120, 192, 50, 14, push | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "取消", 180, 192, 50, 14, push},
    };
    return t;
}

CMyFontDlg::CMyFontDlg() : Dialog(FontTemplate()) {
    BindControl(IDC_CATEGORY, m_wndCategory);
    BindControl(IDC_FONTS, m_wndFonts);
    BindControl(IDC_PREVIEW, m_wndPreview);
}

bool CMyFontDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // The rows must exist before SelectCategory can select one of them.
    for (const char* name : kCategoryNames) m_wndCategory.AddString(name);
    SelectCategory(CategoryOfView(m_nInitCategory));
    return true;
}

void CMyFontDlg::SelectCategory(int category) {
    // Set before SelectFont runs below, because ShownFont chooses the array by it.
    m_nCategory = category;
    m_wndCategory.SetCurSel(category);
    m_wndFonts.ResetContent();
    switch (category) {
    case kQuote:
        for (const char* name : kQuoteFonts) m_wndFonts.AddString(name);
        break;
    case kNews:
        for (const char* name : kNewsFonts) m_wndFonts.AddString(name);
        break;
    default:
        for (const char* name : kChartFonts) m_wndFonts.AddString(name);
        break;
    }
    m_wndFonts.SetCurSel(0);
    SelectFont(0);
}

void CMyFontDlg::SelectFont(int index) {
    m_nFont = index;
    ShowPreview();
}

Font* CMyFontDlg::ShownFont() {
    // A negative row means no selection. The upper bound is the number of names loaded for the
    // category, so the name tables and the arrays must agree in size.
    if (m_nFont < 0 || m_nFont >= m_wndFonts.GetCount()) return nullptr;
    switch (m_nCategory) {
    case kQuote: return &m_Fonts[0];
    case kNews: return &m_NewsFonts[static_cast<size_t>(m_nFont)];
    case kChart: return &m_Fonts[1 + static_cast<size_t>(m_nFont)];
    default: return nullptr;
    }
}

bool CMyFontDlg::StoreFont(const Font& font) {
    Font* shown = ShownFont();
    if (!shown) {
        PromptMessage("请选择一个字体");
        return false;
    }
    *shown = font;
    ShowPreview();
    return true;
}

void CMyFontDlg::TakeFont() {
    Font* shown = ShownFont();
    if (!shown) {
        PromptMessage("请选择一个字体");
        return;
    }
    // NOTE: the face, style and size boxes are the platform's font dialog,
    // opened on the selected font.
    if (const std::optional<Font> chosen = ChooseFont(*shown, this)) StoreFont(*chosen);
}

void CMyFontDlg::ShowPreview() {
    // With no font selected the preview keeps what it showed before.
    if (Font* shown = ShownFont()) {
        m_wndPreview.SetFont(*shown);
        m_wndPreview.SetText(kSample);
    }
}

bool CMyFontDlg::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case IDC_CATEGORY:
        if (notifyCode == LBN_SELCHANGE && m_wndCategory.GetCurSel() >= 0) SelectCategory(m_wndCategory.GetCurSel());
        return true;
    case IDC_FONTS:
        if (notifyCode == LBN_SELCHANGE) SelectFont(m_wndFonts.GetCurSel());
        return true;
    case IDC_TAKE_FONT: TakeFont(); return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}
