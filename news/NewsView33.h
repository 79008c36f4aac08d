#pragma once
// The left pane of the information page: a panel of seven category buttons,
// a header with a keyword box and its search button, and the compact title
// list of the pane's templates. A picked title is shown by the article view
// beside it, the target window.
#include <array>
#include <optional>
#include <string>

#include "common/controls/BitmapButton.h"
#include "common/controls/MyEdit.h"
#include "pages/NewsView4.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"

// The keyword box, the program's search edit: its hint goes when it takes
// the focus.
class CNewsKeywordBox : public CRetrievalEdit {
public:
    static constexpr const char* kHint = "请输入检索关键字";

protected:
    void OnSetFocus() override;
};

class CNewsView33 : public CNewsView4 {
public:
    static constexpr uint32_t WM_SHOW_NEWS = 0x1533;
    static constexpr int kPanelWidth = 180;
    static constexpr int kHeaderHeight = 32;
    static constexpr int kButtonCount = 7;
    static constexpr uint32_t kFirstCategoryButton = 61457;
    static constexpr uint32_t kSearchButton = 61464;
    static constexpr uint32_t kKeywordBox = 61465;
    static constexpr const char* kSearchName = "keyword retrive";

    // The article view that shows the picked title.
    void SetTargetWindow(platform::ui::WindowHandle target) { m_hTarget = target; }
    // Keeps the node, labels the buttons and shows the first category.
    bool BindPane(const PaneBinding& pane) override;
    // The node's keyword-search template, emptied or made; -1 without a node.
    int FindSearchTemplate();
    void OnCategoryButton(int index);
    void OnSearch();
    // 33199 ("新闻设置", Ctrl+F): the shown category's name and categories
    // in the news page dialog; after a search, a new category page.
    static constexpr uint32_t kSettingsCommand = 33199;
    void EditNewsPage();
    // Sends a 17-character id to the target window.
    void ShowArticle(const std::string& id);

    int ButtonSelection() const { return m_nButtonSel; }
    int SearchTemplate() const { return m_nSearchTemplate; }
    int CurrentTemplateIndex() const { return m_nTemplate; }
    platform::ui::Rect CategoryButtonRect(int index) const;
    platform::ui::Rect SearchButtonRect() const;
    // Where the search bar ends: the list is no narrower on the information page.
    static constexpr int kSearchButtonRight = 640;
    CNewsKeywordBox& KeywordBox() { return m_wndKeyword; }
    // The client row (from the top of the list) of row `row` of the list.
    int RowTop(int row) const { return kHeaderHeight + (row - m_nFirstRow) * kRowHeight; }

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnUpdateCommand(platform::ui::CommandState& state) override;
    platform::ui::Point ListOrigin() const override { return {kPanelWidth, kHeaderHeight}; }

private:
    void ShowButtonSelection(int index);
    void LabelButtons();
    // Rebuilds the list for template `index` without touching the buttons.
    void ApplyTemplate(int index);

    platform::ui::WindowHandle m_hTarget;
    int m_nSearchTemplate = -1;
    int m_nButtonSel = -1;
    std::array<CBitmapButton, kButtonCount> m_Buttons;
    CBitmapButton m_wndSearch;
    CNewsKeywordBox m_wndKeyword;
    std::optional<platform::ui::Bitmap> m_bmpTitle;
};
