#pragma once
// The modal popup that asks how many lots of a position to close.
#include "plugin/ui/UIWindowPopup.h"
#include "plugin/vq/Notify.h"

namespace plugin::ui {

struct CloseSettingValues {
    double lots = 0;
    int32_t result = 0;  // 1 confirmed
};

inline constexpr const char* kCloseLotsName = "DEF_D7D5F592FA0E142B9557CF63A8A8E2BA";
inline constexpr const char* kCloseConfirmName = "DEF_2CAFAFE342482E2F26195523B79D3DF5";

class UIWindowPopupPositionCloseSetting : public UIWindowPopup, public vq::Notify {
public:
    explicit UIWindowPopupPositionCloseSetting(CloseSettingValues* values);
    ~UIWindowPopupPositionCloseSetting() override;
    const char* ClassName() const override { return "UIWindowPopupPositionCloseSetting"; }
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
    Control* m_lots = nullptr;
    Control* m_confirm = nullptr;
    CloseSettingValues* m_values;
};

}  // namespace plugin::ui
