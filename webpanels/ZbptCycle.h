#pragma once
// The period of the community panel's live report (template 1244): one
// skinned drop-down over the whole window, "一周" or "一个月".
#include <cstdint>

#include "common/controls/BitComboBox.h"
#include "platform/ui/ChildDialog.h"

class ICommunityPanel;

class CZbptCycle : public platform::ui::ChildDialog {
public:
    static constexpr uint32_t kTemplateId = 1244;
    static constexpr uint32_t IDC_CYCLE = 1551;

    CZbptCycle();
    ~CZbptCycle() override;
    static platform::ui::DialogTemplate CycleTemplate();

    // A child of `parent`; a changed choice calls the panel's OnCycleChanged
    // (none when `panel` is null).
    bool Create(platform::ui::Window* parent, ICommunityPanel* panel);
    // 0 one week, 1 one month; -1 before a choice.
    int Selection() const;
    CBitComboBox& Combo() { return m_wndCycle; }

protected:
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnInitDialog() override;

private:
    CBitComboBox m_wndCycle;
    ICommunityPanel* m_pPanel = nullptr;
};
