#pragma once
// "新闻设置" (template 645): the news tabs of one news view in a tree grouped
// by kind, with the keyword combinations added and edited, the templates
// renamed, and the list exported to or imported from a .ntpt file. The
// opener applies the working list when m_bModified is set, however the
// dialog was closed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/controls/BitmapButton.h"
#include "pages/Tree.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TreeCtrl.h"

class CDlgSetNewsTab : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 645;
    static constexpr uint32_t IDC_TREE = 1347;
    static constexpr uint32_t IDC_EDIT = 1348;
    static constexpr uint32_t IDC_RENAME = 1349;
    static constexpr uint32_t IDC_ADD_CATEGORY = 11004;
    static constexpr uint32_t IDC_ADD_KEYWORD = 11002;
    static constexpr uint32_t IDC_EXPORT = 1354;
    static constexpr uint32_t IDC_IMPORT = 1355;

    // `node` is the news view's page node (not owned).
    explicit CDlgSetNewsTab(CTree* node, platform::ui::Window* parent = nullptr);

    std::vector<tag_news_template> m_arrTemplates;
    bool m_bModified = false;
    platform::ui::TreeCtrl m_wndTree;

    // The import's reading of a .ntpt text: its templates; none for a text
    // that holds no whole header.
    static std::vector<tag_news_template> ImportedTemplates(const std::string& text);

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    void FillTree();
    // The selected template item's template; null for a root or nothing.
    tag_news_template* SelectedTemplate();
    void OnEdit();
    void OnRename();
    void OnAddKeyword();
    void OnAddCategory();
    void OnExport();
    void OnImport();

    CTree* m_pNode;  // Not owned.
    platform::ui::TreeItem m_hCategoryRoot = nullptr;
    platform::ui::TreeItem m_hKeywordRoot = nullptr;
    std::array<CBitmapButton, 6> m_Buttons;
};
