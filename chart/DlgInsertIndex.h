#pragma once
// The indicator choice dialog (template 259, "选择指标"): the bar-cycle
// indicators 1 to 37 by name, or the tick ones 38 to 40 when the pane shows
// a tick indicator. OK (or a double click) writes the chosen id into the
// pane record it was given; Cancel leaves it.
#include "common/controls/BitmapButton.h"
#include "market/DrawViewInfo.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class CDlg_InsertIndex : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 259;
    static constexpr uint32_t kList = 1008;

    explicit CDlg_InsertIndex(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate ChoiceTemplate();

    platform::ui::ListBox m_listIndex;
    CBitmapButton m_btnOK;
    CBitmapButton m_btnCancel;
    PANE* m_pPane = nullptr;  // Not owned.
    int m_nFirstId = 1;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
};
