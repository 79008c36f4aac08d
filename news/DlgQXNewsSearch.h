#pragma once
// "新闻检索" (template 549): the big categories to search in and the keywords
// to look for. The dialog does not search: on OK it holds a search template
// named "检索N" that the news view shows as a tab.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/controls/BitmapButton.h"
#include "feed/NewsCategoryTables.h"
#include "pages/Tree.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"

class CDlgQXNewsSearch : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 549;
    static constexpr uint32_t IDC_AVAILABLE = 1298;
    static constexpr uint32_t IDC_CHOSEN = 1299;
    static constexpr uint32_t IDC_KEYWORDS = 1300;
    static constexpr uint32_t IDC_KEYWORD = 1301;
    static constexpr uint32_t IDC_ADD_KEYWORD = 11004;
    static constexpr uint32_t IDC_DELETE_KEYWORD = 11002;
    static constexpr uint32_t IDC_ADD = 1337;
    static constexpr uint32_t IDC_REMOVE = 1338;
    static constexpr uint32_t IDC_ADD_ALL = 1296;
    static constexpr uint32_t IDC_REMOVE_ALL = 1297;
    static constexpr int kSearchKind = 2;

    explicit CDlgQXNewsSearch(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate SearchTemplate();

    // Presets the chosen categories and keywords from a search template.
    void LoadTemplate(const tag_news_template& search);
    // The number in a search template's name ("检索" and the number); 0 for another name.
    static int SearchNumber(const std::string& name);
    tag_news_template Result() const;

    std::vector<char> m_vecChosen;
    std::string m_strPresetKeywords;
    std::vector<tagBigNewsCategory> m_arrCategories;
    int m_nKind = 0;
    std::string m_strKeywords;
    std::string m_strName;
    int m_nSearchCount = 0;

    platform::ui::ListBox m_wndAvailable;
    platform::ui::ListBox m_wndChosen;
    platform::ui::ListBox m_wndKeywords;
    platform::ui::Edit m_wndKeyword;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnOK() override;

private:
    void OnAdd();
    void OnRemove();
    void OnAddAll();
    void OnRemoveAll();
    void OnAddKeyword();
    void OnDeleteKeyword();
    // The category's table entry marks whether it is chosen.
    void MarkChosen(const NEWS_TYPE_ENTRY& row, bool chosen);

    std::array<NEWS_TYPE_ENTRY, kNewsTypeTableRows> m_Categories{};
    std::array<NEWS_TYPE_ENTRY, kNewsTypeTableRows> m_Classes{};
    int m_nCategories = 0;
    int m_nClasses = 0;
    std::array<CBitmapButton, 8> m_Buttons;
};
