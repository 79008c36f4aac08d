#pragma once
// The popup of a fired alert (template 490): a fixed sentence naming the
// instrument, the condition and the value; "关闭" answers no.
#include <cstdint>
#include <string>

#include "alerts/AlertRecord.h"
#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"

// The short and long texts of a group, the text of a condition with its
// threshold from the alert; empty outside the tables.
std::string AlertGroupShortText(int group);
std::string AlertGroupLongText(int group);
std::string AlertConditionText(const QX_STJUD& alert, int condition);
// The popup's sentence; `timeText` is "%Y-%m-%d %H:%M".
std::string AlertHintMessage(const QX_STJUD& alert, int group, double value, int condition,
                             const std::string& timeText);

class CShowHint : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 490;
    static constexpr uint32_t IDC_LABEL = 1377;
    static constexpr uint32_t IDC_MESSAGE = 1254;
    static constexpr int kBottomBarHeight = 38;

    explicit CShowHint(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate HintTemplate();

    std::string m_strMessage;
    CBitmapButton m_btnKeep;
    CBitmapButton m_btnClose;

protected:
    bool OnInitDialog() override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
};
