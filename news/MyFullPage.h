#pragma once
// "固定新闻选择窗口" (template 288): picks a full-page news layout from the
// .fpg files of the fullpage folder, filtered by the Hong Kong page ranges
// or by a typed page number. The caller sets m_strName before running it
// and reads it after OK.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"

// The index of Hong Kong information pages the chooser offers: the page
// codes and their names, index by index.
inline constexpr int kHongKongPageCount = 24;
extern const char* const kHongKongPageCodes[kHongKongPageCount];
extern const char* const kHongKongPageNames[kHongKongPageCount];

// The layout names of the folder's .fpg files, sorted.
std::vector<std::string> FullPageNames(const std::string& folder);
// The names a page range (a code of the index) lists: those between its
// first and last four-digit numbers; every name for the "all" range.
std::vector<std::string> FullPageNamesInRange(const std::vector<std::string>& names, std::string_view code);

class CMyFullPage : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 288;
    static constexpr uint32_t IDC_NAME = 1062;
    static constexpr uint32_t IDC_NAMES = 1008;
    static constexpr uint32_t IDC_TYPES = 1096;
    static constexpr uint32_t IDC_DESCRIPTION = 1064;

    explicit CMyFullPage(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate FullPageTemplate();

    std::string m_strName;
    std::string m_strDescription;

    void OnChooseType();
    void OnNameTyped();
    bool Confirm();

    platform::ui::Edit& NameEdit() { return m_wndName; }
    platform::ui::ListBox& NameList() { return m_wndNames; }
    platform::ui::ComboBox& TypeBox() { return m_wndTypes; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnOK() override;

private:
    void ShowNames(const std::vector<std::string>& names);

    std::vector<std::string> m_Names;
    platform::ui::Edit m_wndName;
    platform::ui::ListBox m_wndNames;
    platform::ui::ComboBox m_wndTypes;
    platform::ui::Edit m_wndDescription;
    bool m_bFirstFocus = true;
};
