/*
 * Runs a dialog that picks one page layout by name. On opening it reads the layout names of a
 * folder into m_Names, which stays complete while the list box shows either all of them or those
 * in a chosen code range. Choosing a range, typing and clicking in the list all work on the name
 * edit or the list selection, and Confirm takes the name from the edit alone. The dialog closes
 * with OK only when that name is in m_Names.
 */
#include "news/MyFullPage.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/controls/PromptMessage.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

// FullPageNamesInRange reads these strings by position: four digits after the first character, and
// the last four characters when there is a second bound. A new entry has to keep that form and
// needs its name at the same index of kHongKongPageNames.
const char* const kHongKongPageCodes[kHongKongPageCount] = {
    "S0780",         "S0781",         "S0782",         "S0785",         "S0786 - S0787", "S0788",
    "S0789",         "S3000",         "S3001 - S3076", "S3077 - S3078", "S3079 - S3080", "S3081",
    "S7001 - S7002", "S7003 - S7030", "S7031 - S7100", "S7101 - S7104", "S7105 - S7106", "S7107 - S7108",
    "S7109 - S7199", "S7200",         "S7301",         "S8701 - S8760", "S8788",         "00000"};

const char* const kHongKongPageNames[kHongKongPageCount] = {"Hang Seng IT Index",
                                                            "Heng Seng 100 Index",
                                                            "HS China Ent. Index & HSI Sub-Indices",
                                                            "HKFE Future Products",
                                                            "Heng Seng Index Options",
                                                            "AOI and HS Index & Turnover",
                                                            "AOI Sectorials",
                                                            "Index of Stock Options Pages",
                                                            "Stock Options Information",
                                                            "Most Active Option Contracts",
                                                            "Summary of Options Volume & Open Interest",
                                                            "Summary of Options Exercised",
                                                            "Stock Financial Information Page Index",
                                                            "Equity PE and Yield",
                                                            "Basket Warrant information",
                                                            "Debt Securities - Index of Issuers",
                                                            "Debt Securities - Stock Code vs HKMA Issue No.",
                                                            "Debt Securities - HKMA Issue No. vs Stock Code",
                                                            "Debt Securities - Financial Information By Issuers",
                                                            "Debt Securities - OTC EFN Benchmark Quotes",
                                                            "Index Fund Financial Information",
                                                            "Equity Securities Financial Information",
                                                            "GEM Index & Turnover",
                                                            "All"};

namespace {

constexpr const char* kSuffix = ".fpg";
// The bounds of the "all pages" range (string 61939 shows the same).
constexpr std::string_view kAllPages = "0000";

}  // namespace

// A folder that cannot be opened gives an empty list instead of an exception, because the iterator
// reports through the error code.
std::vector<std::string> FullPageNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(platform::ResolvePath(folder), error)) {
        const std::string file = entry.path().filename().string();
        // The suffix is matched in any case, so "0780.FPG" gives "0780". A file called just ".fpg"
        // is skipped, which keeps empty names out of the result.
        if (file.size() <= 4 || !platform::EqualsIgnoreCase(file.substr(file.size() - 4), kSuffix)) continue;
        names.push_back(file.substr(0, file.size() - 4));
    }
    // NOTE: sorted, as the page numbers are read; a folder listing has no order.
    std::sort(names.begin(), names.end());
    return names;
}

// "S0786 - S0787" gives the bounds "0786" and "0787"; "S0780" is shorter than 7 characters, so its
// one number serves as both bounds. "00000" gives "0000" twice and lists everything. The std::min
// keeps substr from throwing on an empty code.
std::vector<std::string> FullPageNamesInRange(const std::vector<std::string>& names, std::string_view code) {
    const std::string lower(code.substr(std::min<size_t>(1, code.size()), 4));
    const std::string upper = code.size() < 7 ? lower : std::string(code.substr(code.size() - 4));
    if (lower == kAllPages && upper == kAllPages) return names;
    std::vector<std::string> shown;
    // The bounds are compared as text, which agrees with the order of the numbers as long as the
    // names have four digits with leading zeros.
    for (const std::string& name : names)
        if (lower <= name && name <= upper) shown.push_back(name);
    return shown;
}

DialogTemplate CMyFullPage::FullPageTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "固定新闻选择窗口";
    t.width = 250;
    t.height = 160;
    t.fontPoints = 12;
    const uint32_t child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // The ids tie these controls to the constructor's BindControl calls and to OnCommand. The two
    // labels have id 0, as neither refers to them.
    t.items = {
        {ControlKind::Static, 0, "名称", 10, 10, 30, 10, WS_CHILD | WS_VISIBLE},
        {ControlKind::Edit, IDC_NAME, "", 42, 8, 60, 12, child | WS_BORDER},
        {ControlKind::ListBox, IDC_NAMES, "", 10, 26, 92, 120, child | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
        {ControlKind::Static, 0, "类型", 112, 10, 30, 10, WS_CHILD | WS_VISIBLE},
        {ControlKind::ComboBox, IDC_TYPES, "", 142, 8, 98, 120, child | CBS_DROPDOWN | WS_VSCROLL},
        {ControlKind::Edit, IDC_DESCRIPTION, "", 112, 26, 128, 40, child | WS_BORDER | ES_MULTILINE | ES_READONLY},
        {ControlKind::Button, IDOK, "确定", 130, 136, 50, 14, child | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "返回", 190, 136, 50, 14, child},
    };
    return t;
}

CMyFullPage::CMyFullPage(Window* parent) : Dialog(FullPageTemplate(), parent) {
    BindControl(IDC_NAME, m_wndName);
    BindControl(IDC_NAMES, m_wndNames);
    BindControl(IDC_TYPES, m_wndTypes);
    BindControl(IDC_DESCRIPTION, m_wndDescription);
}

// The list is emptied first, so the names replace what was shown. The list box has no sorting
// style; the order is that of the vector passed in.
void CMyFullPage::ShowNames(const std::vector<std::string>& names) {
    m_wndNames.ResetContent();
    for (const std::string& name : names) m_wndNames.AddString(name);
}

bool CMyFullPage::OnInitDialog() {
    Dialog::OnInitDialog();
    // The codes go in by array order, since OnChooseType uses the selected position directly as an
    // index into both tables.
    for (const char* code : kHongKongPageCodes) m_wndTypes.AddString(code);
    m_Names = FullPageNames("fullpage");
    // NOTE: every layout found is offered, the last one listed included.
    if (!m_Names.empty()) {
        m_wndTypes.SetText(LoadResourceString(61939));
        m_strDescription = LoadResourceString(61940);
        m_wndDescription.SetText(m_strDescription);
        ShowNames(m_Names);
    }
    // Shows the name the caller set before running the dialog, or an empty edit.
    m_wndName.SetText(m_strName);
    // Preselecting the caller's name and placing the caret happen only the first time this object
    // is opened. The lookup has to come after ShowNames, when the list holds the names.
    if (m_bFirstFocus) {
        m_bFirstFocus = false;
        m_wndName.SetFocus();
        if (const int found = m_wndNames.FindStringExact(m_strName); found >= 0) m_wndNames.SetCurSel(found);
        m_wndName.SetSel(1, 1);
    }
    // By the Win32 convention, false says that the focus has been placed here and should be left
    // alone.
    return false;
}

// Filters from the complete m_Names, so one choice doesn't narrow the next. The typed name is
// cleared because it may not belong to the new range. With no valid selection the list and the
// description box are left empty.
void CMyFullPage::OnChooseType() {
    m_wndNames.ResetContent();
    m_wndDescription.SetText("");
    const int chosen = m_wndTypes.GetCurSel();
    if (chosen < 0 || chosen >= kHongKongPageCount) return;
    m_strDescription = kHongKongPageNames[chosen];
    m_wndDescription.SetText(m_strDescription);
    ShowNames(FullPageNamesInRange(m_Names, kHongKongPageCodes[chosen]));
    m_strName.clear();
    m_wndName.SetText("");
}

// Selects the first listed name that begins with the typed text: with "0780" and "0781" listed,
// "078" selects "0780". Without a match the selection stays as it was.
void CMyFullPage::OnNameTyped() {
    m_strName = m_wndName.Text();
    if (m_strName.empty()) return;
    for (int i = 0; i < m_wndNames.GetCount(); ++i)
        if (m_wndNames.GetText(i).compare(0, m_strName.size(), m_strName) == 0) {
            m_wndNames.SetCurSel(i);
            return;
        }
}

bool CMyFullPage::Confirm() {
    m_strName = m_wndName.Text();
    // A three-digit number gets its leading zero, so "780" is looked up as "0780".
    if (m_strName.size() == 3) m_strName = "0" + m_strName;
    // The search covers all the names, not just those shown, so a page outside the chosen range
    // can still be typed and accepted. An empty name is refused, since m_Names holds none.
    if (std::find(m_Names.begin(), m_Names.end(), m_strName) != m_Names.end()) return true;
    PromptMessage(LoadResourceString(31691));
    m_strName.clear();
    m_wndName.SetText("");
    return false;
}

void CMyFullPage::OnOK() {
    // After a refusal the dialog stays open with an empty name edit.
    if (Confirm()) EndDialog(IDOK);
}

bool CMyFullPage::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == IDC_TYPES && notifyCode == CBN_SELCHANGE) {
        OnChooseType();
        return true;
    }
    if (id == IDC_NAME && notifyCode == EN_CHANGE) {
        OnNameTyped();
        return true;
    }
    if (id == IDC_NAMES && notifyCode == LBN_SELCHANGE) {
        // Copying the selected name into the edit is what makes a list choice count, because
        // Confirm doesn't look at the list.
        if (const int selected = m_wndNames.GetCurSel(); selected >= 0) m_wndName.SetText(m_wndNames.GetText(selected));
        return true;
    }
    if (id == IDC_NAMES && notifyCode == LBN_DBLCLK) {
        // A double-click with nothing selected only shows a message; otherwise it confirms the
        // name in the edit, as the OK button does.
        if (m_wndNames.GetCurSel() < 0)
            PromptMessage(LoadResourceString(61937), LoadResourceString(61938));
        else
            OnOK();
        return true;
    }
    return Dialog::OnCommand(id, notifyCode);
}
