#pragma once
// The open-page dialog (template 202, "调入页面"): the default and the
// user pages in a tree of two groups; OK gives the chosen page's name and
// its key, the name with ".D" (default) or ".C" (user).
#include <string>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TreeCtrl.h"

class COpenPage : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 202;
    static constexpr uint32_t IDC_TREE = 1342;
    static constexpr uint32_t IDC_NAME = 1073;

    COpenPage();
    static platform::ui::DialogTemplate OpenPageTemplate();

    // 1 when a page (a leaf) is selected; the name and key follow the selection.
    int UpdateSelection();

    std::string m_strName;
    std::string m_strKey;
    platform::ui::TreeCtrl m_wndTree;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    CBitmapButton m_OK;
    CBitmapButton m_Cancel;
};
