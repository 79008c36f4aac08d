#pragma once
// "新闻分类" (template 233): a news page's name and its categories in a tree
// of check marks. The opener fills the categories, the name, the node whose
// templates the name must not repeat and the edit index (-1 for a new
// page), and takes the categories and the trimmed name after OK.
#include <cstdint>
#include <string>
#include <vector>

#include "common/controls/MutiTreeCtrl.h"
#include "pages/Tree.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

class CNewsCategoryDlg : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 233;
    static constexpr uint32_t IDC_TREE = 1225;
    static constexpr uint32_t IDC_NAME = 1224;
    static constexpr uint32_t IDC_CONFIRM = 11002;
    // A page name holds at most 19 bytes.
    static constexpr size_t kNameLimit = 20;

    explicit CNewsCategoryDlg(platform::ui::Window* parent = nullptr);

    std::vector<tagBigNewsCategory> m_arrCategories;
    std::string m_strName;
    const CTree* m_pOwner = nullptr;  // Not owned.
    int m_nEditIndex = -1;

    // 确认: false, the dialog left open after its message, when the name is
    // refused.
    bool Confirm();
    CMutiTreeCtrl& Tree() { return m_wndTree; }
    platform::ui::Edit& NameEdit() { return m_wndName; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnOK() override;

private:
    CMutiTreeCtrl m_wndTree;
    platform::ui::Edit m_wndName;
};
