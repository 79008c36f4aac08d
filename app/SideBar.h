#pragma once
// The side bar at the frame's right edge: the indicator chooser, the list of
// exchanges, the code entry box and the list of the chosen exchange's
// instruments. Its controls' notifications go to the frame.
#include <cstdint>

#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/Window.h"

class CFrameEdit;
class CFrameList;

class CSideBar : public platform::ui::Window {
public:
    static constexpr uint32_t kTemplateId = 118;
    static constexpr uint32_t kBarId = 119;
    static constexpr uint32_t IDC_INDICATOR_COMBO = 1089;
    static constexpr uint32_t IDC_EXCHANGE_LIST = 1008;
    static constexpr uint32_t IDC_CODE_EDIT = 1062;
    static constexpr uint32_t IDC_CODE_LIST = 1009;
    static constexpr int kBarWidth = 160;

    // Made hidden on the frame, with the frame's entry box and drop list as
    // its controls 1062 and 1009.
    bool CreateBar(platform::ui::Window& frame, CFrameEdit& edit, CFrameList& list);
    platform::ui::ComboBox& IndicatorCombo() { return m_wndIndicators; }
    platform::ui::ListBox& ExchangeList() { return m_wndExchanges; }
    // Shown or hidden by the frame; what it says holds before the frame is shown too.
    void SetShown(bool shown);
    bool IsShown() const { return m_bShown; }
    // The four controls the page cycling locks.
    void EnableControls(bool enable);

protected:
    void OnSize(uint32_t type, int width, int height) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    platform::ui::StaticControl m_wndIndicatorLabel;
    platform::ui::ComboBox m_wndIndicators;
    platform::ui::StaticControl m_wndExchangeLabel;
    platform::ui::ListBox m_wndExchanges;
    bool m_bShown = false;
    CFrameEdit* m_pEdit = nullptr;  // Not owned: the frame's.
    CFrameList* m_pList = nullptr;  // Not owned: the frame's.
};
