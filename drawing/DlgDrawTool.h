#pragma once
// The floating drawing-tool palette: a button per tool, the colour button
// and swatch, the line-style list and the two delete buttons. Its tool and
// delete buttons go to its owner (the main frame), which routes them to the
// active chart; its colour and style are what new objects take and what
// the owner applies to the selected object on WM_DRAWTOOL_STYLE.
#include <array>
#include <cstdint>

#include "common/controls/BitmapButton.h"
#include "common/controls/LargeIconComboBox.h"
#include "drawing/DrawToolMessages.h"
#include "drawing/GraphTool.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/StaticControl.h"


class CDlgDrawTool : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 1016;
    static constexpr uint32_t IDC_CLOSE = 1532;
    static constexpr uint32_t IDC_STYLE = 1488;
    static constexpr uint32_t IDC_SWATCH = 1489;
    static constexpr uint32_t IDC_COLOR = 1483;
    static constexpr uint32_t IDC_SWITCH = 1487;
    static constexpr size_t kButtonCount = 31;

    explicit CDlgDrawTool(platform::ui::Window* mainFrame);
    static platform::ui::DialogTemplate DrawToolTemplate();

    // What new objects take.
    DrawToolValues Values() const { return DrawToolValues{m_crPalette, m_nStyle}; }
    // A colour chosen (the colour dialog's answer), as the colour button does.
    void TakeColor(platform::ui::ColorRef color);
    void SelectStyle(int style);
    const CBitmapButton& ToolButton(size_t i) const { return m_btnTool[i]; }
    static uint32_t ButtonId(size_t i);

    platform::ui::ColorRef m_crPalette = 0xFFFFFF;
    int m_nStyle = 0;
    uint8_t m_bShowGraphs = 1;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnClose() override;
    void OnOK() override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;

private:
    CBitmapButton m_btnClose;
    CLargeIconComboBox m_cbStyle;
    platform::ui::StaticControl m_wndColorBox;
    std::array<CBitmapButton, kButtonCount> m_btnTool;
    platform::ui::Window* m_pMainFrame;  // Not owned.
};

// The palette the main frame made, or null; new objects read its values.
void SetDrawToolPalette(const CDlgDrawTool* palette);
// Whether charts paint their drawn objects: unless the palette is made,
// shown and switched off.
bool AreDrawingsShown();
