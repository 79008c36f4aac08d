#pragma once
// The account buttons at the right end of the frame's menu bar, where a
// caption of the frame's own would carry them: the user's nick name, then
// 登录, 注册 and 用户中心, each posting its system command to the frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/MenuBar.h"
#include "platform/ui/Window.h"

class CCaptionButtons : public platform::ui::Window {
public:
    static constexpr uint32_t ID_LOGIN = 36880;
    static constexpr uint32_t ID_REGISTER = 36896;
    static constexpr uint32_t ID_USER_CENTRE = 36912;
    static constexpr int kHeight = 20;

    // Makes the buttons in `bar`'s right corner; clicks go to `target`.
    bool CreateButtons(platform::ui::MenuBar& bar, platform::ui::WindowHandle target);
    void SetNickName(std::string_view gbk);
    const std::string& NickName() const { return m_strNickName; }
    // In client coordinates; empty for an id that is no button.
    platform::ui::Rect ButtonRect(uint32_t id) const;

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnLButtonUp(uint32_t flags, platform::ui::Point point) override;

private:
    struct Item {
        uint32_t id;
        std::string text;
        platform::ui::Rect rect;
    };
    void LayOut();

    platform::ui::MenuBar* m_pBar = nullptr;  // Not owned.
    platform::ui::WindowHandle m_hTarget;
    std::string m_strNickName;
    platform::ui::Rect m_NickRect;
    std::vector<Item> m_Items{{ID_LOGIN, "登录", {}}, {ID_REGISTER, "注册", {}}, {ID_USER_CENTRE, "用户中心", {}}};
};
