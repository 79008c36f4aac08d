#pragma once
// The category combination dialogs of the news settings: a new combination
// named and chosen in the category tree (template 679), and the tree of an
// existing combination written back into its template (template 677).
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/controls/BitmapButton.h"
#include "news/TreNewsType.h"
#include "pages/Tree.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

// Fills the tree from the selection: one item a big category, a child for
// each sub-category newsType.dat names, states by what is selected.
void FillCategoryTree(CTreNewsType& tree, std::vector<tagBigNewsCategory>& categories,
                      const std::map<std::string, std::string>& names);
// Writes the tree's states back into the selection it was filled from.
void ReadCategoryTree(const CTreNewsType& tree, std::vector<tagBigNewsCategory>& categories);

class CDlgAddNewsType : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 679;
    static constexpr uint32_t IDC_TREE = 1359;
    static constexpr uint32_t IDC_NAME = 1360;

    explicit CDlgAddNewsType(platform::ui::Window* parent = nullptr);

    std::vector<tagBigNewsCategory> m_arrCategories;  // the full list, set by the opener
    std::string m_strName;
    CTreNewsType m_wndTree;
    platform::ui::Edit m_wndName;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnEraseBackground(platform::ui::DeviceContext&) override { return false; }
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    std::array<CBitmapButton, 2> m_Buttons;
};

class CDlgModifyNewsType : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 677;
    static constexpr uint32_t IDC_TREE = 1358;

    explicit CDlgModifyNewsType(platform::ui::Window* parent = nullptr);

    std::vector<tagBigNewsCategory> m_arrCategories;  // the full list, set by the opener
    tag_news_template* m_pTemplate = nullptr;         // Not owned; set before the run.
    CTreNewsType m_wndTree;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnEraseBackground(platform::ui::DeviceContext&) override { return false; }
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    std::array<CBitmapButton, 2> m_Buttons;
};
