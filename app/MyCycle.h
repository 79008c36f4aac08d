#pragma once
// The page cycling settings (template 162, "自动切换设置"): cycling on or
// off and its interval in minutes and seconds. The caller hands in the
// present values and the open pages' template paths, and reads the values
// back after IDOK.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"

class CMyCycle : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 162;
    static constexpr uint32_t IDC_AUTO = 1309;
    static constexpr uint32_t IDC_MINUTES = 1050;
    static constexpr uint32_t IDC_SECONDS = 1052;
    static constexpr uint32_t IDC_MINUTES_UP = 1326;
    static constexpr uint32_t IDC_MINUTES_DOWN = 1388;
    static constexpr uint32_t IDC_SECONDS_UP = 11004;
    static constexpr uint32_t IDC_SECONDS_DOWN = 11002;
    static constexpr int kMostMinutes = 120;

    CMyCycle();
    static platform::ui::DialogTemplate CycleTemplate();

    int m_bAuto = 0;
    int m_nSeconds = 10;  // the whole interval
    // The pages cycled through, by template path; cycling starts only when
    // there is one.
    std::vector<std::string> m_PageList;
    int Minutes() const { return m_nMinutePart; }
    int SecondsPart() const { return m_nSecondPart; }

    platform::ui::Button m_wndAuto;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    // The edit fields read into the two parts; false when one is not a number.
    bool TakeFields();
    void PutFields();
    void Step(uint32_t id);

    int m_nMinutePart = 0;
    int m_nSecondPart = 10;
    std::array<CBitmapButton, 6> m_Buttons;
};
