#pragma once
// The start-page settings (template 408): the existing pages in a tree of
// two groups, the start pages in a list; OK stores the list as setup.ini
// [DEFAULT_TPT] Custom, "save" stores its default pages as Default.
#include <array>
#include <vector>

#include "common/controls/BitmapButton.h"
#include "common/controls/IconListBox.h"
#include "pages/StartPageSet.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/TreeCtrl.h"

class CStartPageSetDlg : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 408;
    static constexpr uint32_t IDC_TREE = 1344;
    static constexpr uint32_t IDC_LIST = 1217;
    static constexpr uint32_t IDC_RESTORE = 1345;
    static constexpr uint32_t IDC_SAVE = 1383;
    static constexpr uint32_t IDC_ADD = 1218;
    static constexpr uint32_t IDC_REMOVE = 1219;
    static constexpr uint32_t IDC_ADD_ALL = 1343;
    static constexpr uint32_t IDC_REMOVE_ALL = 11004;
    static constexpr uint32_t IDC_UP = 6;
    static constexpr uint32_t IDC_DOWN = 5;
    // The list's pictures by entry value: a shipped page, a user's page.
    static constexpr uint32_t kPageIcons[] = {643, 644};

    CStartPageSetDlg();
    static platform::ui::DialogTemplate StartPageTemplate();

    CStartPageSet m_Pages;
    platform::ui::TreeCtrl m_wndTree;
    // Each entry drawn after the picture of its value.
    CIconListBox m_wndList;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    void OnAdd();
    void OnRemove();
    void OnMove(bool up);
    // The controls show the lists again; the groups expanded or collapsed.
    void ShowPages(bool expanded, int selected);

    std::array<CBitmapButton, 10> m_Buttons;
    std::vector<platform::ui::Bitmap> m_Icons;
};
