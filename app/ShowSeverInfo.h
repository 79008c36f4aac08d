#pragma once
// "服务器设置" (template 513): the first address of each server list of the
// login configuration; Enter or Escape closes it.
#include "platform/ui/Dialog.h"

class CShowSeverInfo : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 513;
    static constexpr uint32_t kAgentLine = 1280;
    static constexpr uint32_t kHistoryLine = 1281;
    static constexpr uint32_t kCodeFileLine = 1322;
    static constexpr uint32_t kNewsLine = 1323;

    explicit CShowSeverInfo(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate ServerTemplate();

protected:
    bool OnInitDialog() override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
};
