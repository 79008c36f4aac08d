#pragma once
// The modal popup that edits the take-profit and stop-loss of a position or
// of a pending order.
#include "plugin/ui/UIWindowPopup.h"
#include "plugin/vq/Notify.h"

namespace plugin::ui {

struct OrderSettingValues {
    double sl = 0;
    double tp = 0;
    int32_t unused = -1;
    int32_t result = 0;  // 1 confirmed, 2 cancelled, 0 closed
};

inline constexpr const char* kSettingTakeProfitName = "DEF_BC36BCE6BA129E629BADEA40BD4FE3FD";
inline constexpr const char* kSettingStopLossName = "DEF_047511C04802E9D8C6EABF3CC00D9C25";
inline constexpr const char* kSettingConfirmName = "DEF_C2BFD889FF77AFA5AAE8418FA19251DA";

class UIWindowPopupOrderSetting : public UIWindowPopup, public vq::Notify {
public:
    explicit UIWindowPopupOrderSetting(OrderSettingValues* values);
    ~UIWindowPopupOrderSetting() override;
    const char* ClassName() const override { return "UIWindowPopupOrderSetting"; }
    int ShowMessage(platform::skin::SkinWindow* parent, const std::string&, const std::string&, int,
                    bool hideCancel) override {
        return ShowSettingPopup(parent, hideCancel);
    }
    void OnBusinessNotice(const char*, int) override {}
    void OnMarketNotice(const char*, int) override {}

protected:
    void InitWindow() override;
    void OnNotify(const Notification& notification) override;

private:
    // Not owned: the skin's controls and the caller's values.
    Control* m_takeProfit = nullptr;
    Control* m_stopLoss = nullptr;
    Control* m_confirm = nullptr;
    OrderSettingValues* m_values;
};

}  // namespace plugin::ui
