#pragma once
// The bars-on-screen dialog (template 287 "屏幕天数设置"): the number of bars
// a chart shows at once, a whole number above 0 and not above the chart's
// largest; "ADD" and "sub" step it by one.
#include <cstdint>
#include <string>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"

class CDisplayNum : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 287;
    static constexpr uint32_t kBarsEdit = 1062;
    static constexpr uint32_t kAdd = 1287;
    static constexpr uint32_t kSub = 1375;

    explicit CDisplayNum(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate DisplayTemplate();

    int m_nBars = 0;
    int m_nMaximum = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    // The edit's text as a whole number, or a message and false.
    bool ReadBars();

    CBitmapButton m_btnOK, m_btnCancel, m_btnAdd, m_btnSub;
};
