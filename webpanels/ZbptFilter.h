#pragma once
// The live report's user and price filter (template 1241), run modally by
// the community panel: by nickname, by a profit rank or by a drawdown range,
// and between two prices.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/controls/BitComboBox.h"
#include "common/controls/BitmapButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

struct ZbptFilterFields {
    bool priceFilter = false;
    bool userFilter = false;
    int kind = 0;    // 0 all users, 1 nickname, 2 profit, 3 drawdown
    int choice = 0;  // the profit rank or drawdown range
    std::string dearName, startPrice, endPrice;
};

// What a price field keeps of `text`: its leading digits and points.
std::string_view ZbptPriceTextKept(std::string_view text);

class CZbptFilter : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 1241;
    static constexpr uint32_t IDC_HEADING = 1544;
    static constexpr uint32_t IDC_USER_CHECK = 1548;
    static constexpr uint32_t IDC_KIND = 1547;
    static constexpr uint32_t IDC_CHOICE = 1097;
    static constexpr uint32_t IDC_DEAR_NAME = 1064;
    static constexpr uint32_t IDC_PRICE_CHECK = 1139;
    static constexpr uint32_t IDC_START_PRICE = 1549;
    static constexpr uint32_t IDC_END_PRICE = 1550;
    static constexpr int kTopBandHeight = 30;
    static constexpr platform::ui::ColorRef kBackColor = platform::ui::Rgb(67, 67, 67);
    static constexpr const char* kTopPicture = "IMAGE\\DlgBkg\\frame_top_bg.bmp";

    CZbptFilter(platform::ui::Window* parent, const ZbptFilterFields& fields);
    static platform::ui::DialogTemplate FilterTemplate();
    const ZbptFilterFields& Fields() const { return m_Fields; }

    CBitComboBox& KindBox() { return m_wndKind; }
    CBitComboBox& ChoiceBox() { return m_wndChoice; }
    // The close, OK and Cancel pictures, in that order.
    CBitmapButton& PictureButton(size_t index) { return m_Buttons[index]; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;

private:
    void CreatePictureButtons();
    void FillChoices(int kind);
    void OnKindChanged();
    void OnChoiceChanged();
    void KeepPriceText(uint32_t id);

    ZbptFilterFields m_Fields;
    CBitComboBox m_wndKind;
    CBitComboBox m_wndChoice;
    platform::ui::Edit m_wndDearName;
    platform::ui::Edit m_wndStartPrice;
    platform::ui::Edit m_wndEndPrice;
    platform::ui::Button m_wndUserCheck;
    platform::ui::Button m_wndPriceCheck;
    std::array<CBitmapButton, 3> m_Buttons;
    bool m_bShaped = false;
};
