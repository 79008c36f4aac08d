#pragma once
// The page-turn settings of the active pane's view (template 615,
// "时间间隔设置"): page turning on or off and its interval in whole
// seconds. The caller hands in the view kind and its page-turn state and
// reads GetInterval and m_bAutoTurn after IDOK.
#include <array>
#include <cstdint>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"

class CDlgTimeSet : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 615;
    static constexpr uint32_t IDC_AUTO_TURN = 1328;
    static constexpr uint32_t IDC_INTERVAL = 1331;
    static constexpr uint32_t IDC_UP = 1329;
    static constexpr uint32_t IDC_DOWN = 1330;

    CDlgTimeSet();
    static platform::ui::DialogTemplate TimeSetTemplate();

    int m_nViewType = 0;
    int m_bAutoTurn = 0;
    // The view kind's present interval, read as the dialog opens; 5 for a
    // kind without one.
    int m_nKindInterval = 5;
    unsigned GetInterval() const { return m_nInterval; }

    platform::ui::Button m_wndAutoTurn;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    // The field read into the interval; false, told, when it is no positive whole number.
    bool TakeInterval();
    void PutInterval();

    unsigned m_nInterval = 5;
    std::array<CBitmapButton, 4> m_Buttons;
};
