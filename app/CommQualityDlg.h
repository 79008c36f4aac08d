#pragma once
// The communication quality dialog (template 214, modeless): the feed
// packets received and those that failed their check since the last zeroing,
// refreshed every 200 ms; 清零 zeroes both.
#include <cstdint>
#include <string>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"

class CComunicationQuality : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 214;
    static constexpr uint32_t kZeroButton = 1173;
    static constexpr uint32_t kPacketsText = 1333;
    static constexpr uint32_t kFailuresText = 1334;
    static constexpr uint32_t kPacketsCopy = 1074;
    static constexpr uint32_t kFailuresCopy = 1075;
    static constexpr uint32_t kRefreshTimer = 121;
    static constexpr uint32_t kRefreshMs = 200;

    explicit CComunicationQuality(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate QualityTemplate();

    // The counts since the last zeroing, 0 when below.
    static int64_t PacketsSinceZero();
    static int64_t FailuresSinceZero();

    std::string m_strPackets;
    std::string m_strFailures;
    CBitmapButton m_btnClose;
    CBitmapButton m_btnZero;

protected:
    bool OnInitDialog() override;
    void OnTimer(uint32_t id) override;
    void OnDestroy() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnOK() override;

private:
    void ShowCounts();
    void OnZero();

    platform::ui::Window* m_pFrame;  // Not owned; told when OK closes the dialog.
};
