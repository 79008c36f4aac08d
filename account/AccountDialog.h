#pragma once
// What the registration and password-recovery dialogs share: a captionless
// picture dialog whose edit boxes stay hidden while empty and not being
// edited (so the hints painted on the background show through), a red
// message line, and the send-code button with its 58-second countdown.
#include <cstdint>
#include <string>
#include <vector>

#include "account/AccountInputChecks.h"
#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/StaticControl.h"

class CAccountDialog : public platform::ui::Dialog {
public:
    static constexpr uint32_t kSendCodeButton = 1497;
    static constexpr int kCountdownSeconds = 58;

    // The box being edited: an id of the ring, or 0 for none.
    uint32_t CurrentBox() const;
    // The number the send-code button shows now; 0 while it shows none.
    int ShownCountdown() const { return m_ShownCountdown; }
    // Tab: the next box of the ring becomes current (after the focused one
    // when none is).
    void MoveToNextBox();

    int CodeCountdown = 0;

protected:
    // `boxes` in their Tab order; `messageLine` the static of the refusals.
    CAccountDialog(platform::ui::DialogTemplate dialogTemplate, platform::ui::Window* parent,
                   std::vector<uint32_t> boxes, uint32_t messageLine, std::string background);

    // Between the members and the controls.
    virtual void ExchangeData(bool save) = 0;

    bool OnInitDialog() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnTimer(uint32_t id) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    bool PreTranslateMessage(const platform::ui::Message& message) override;

    void ShowMessage(const std::string& text);
    // The send-code command: checks the phone number and today's SMS count,
    // asks for a code and starts the countdown. `clearFirst`: the message
    // line is cleared once the number passed, else only after a send.
    void SendVerifyCode(const std::string& phone, const PhoneRefusalTexts& texts, bool clearFirst);
    // A press at a screen point makes the box there current (none outside).
    void ActivateBoxAt(platform::ui::Point screenPoint);

    platform::ui::StaticControl m_MessageLine;
    CBitmapButton m_SendCodeButton;

private:
    void ShowOrHideBoxes();
    void CountdownTick();
    void SetCodeButtonLook(uint32_t bitmap, bool enabled);
    void PaintCountdown(int seconds);

    std::vector<uint32_t> m_Boxes;
    int m_Current = -1;  // index into m_Boxes
    const platform::ui::Window* m_FocusSeen = nullptr;  // Not owned.
    uint32_t m_MessageLineId;
    std::string m_Background;
    int m_ShownCountdown = 0;
};
