#include "app/MainMenu.h"

using platform::ui::Menu;
using platform::ui::MenuItem;

Menu MainMenu() {
    return Menu({
        MenuItem::Popup("行情", {}),
        MenuItem::Popup("资讯", {}),
        MenuItem::Popup("关联交易", {MenuItem::Command(ID_SET_ORDER_PROGRAM, "设置委托"),
                                     MenuItem::Command(ID_RUN_ORDER_PROGRAM, "启动下单")}),
        MenuItem::Popup("帮助", {MenuItem::Command(ID_HOTKEY_HELP, "热键帮助")}),
    });
}
