/*
 * Two timers drive the shared dialog behaviour. Every tick of the box timer compares the real
 * focus with m_Current, then shows, hides and focuses the edit boxes; clicks and Tab mainly change
 * m_Current and leave the rest to that tick. SendVerifyCode runs its checks and the request in one
 * blocking pass, and a sent code starts the second timer, which repaints the button until
 * CodeCountdown reaches 0. OnInitDialog must have run first, since it resets the state and starts
 * the box timer.
 */
#include "account/AccountDialog.h"

#include <algorithm>
#include <optional>

#include "account/AccountService.h"
#include "account/BoxFocus.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kBoxTimer = 0;
constexpr uint32_t kBoxTimerPeriodMs = 1;
constexpr uint32_t kCountdownTimer = 1;
constexpr uint32_t kCountdownPeriodMs = 1000;
constexpr uint32_t kCodeButtonUp = 1101;
constexpr uint32_t kCodeButtonDown = 1102;
constexpr uint32_t kCodeButtonReadyAgain = 1104;
constexpr uint32_t kCodeButtonBusy = 1105;
constexpr int kMostCodesADay = 5;
constexpr int kCountdownBand = 20;

}  // namespace

CAccountDialog::CAccountDialog(DialogTemplate dialogTemplate, Window* parent, std::vector<uint32_t> boxes,
                               uint32_t messageLine, std::string background)
    : Dialog(std::move(dialogTemplate), parent),
      m_Boxes(std::move(boxes)),
      m_MessageLineId(messageLine),
      m_Background(std::move(background)) {
    // Both controls are bound here because OnInitDialog already sets bitmaps, colour and font
    // through these members.
    BindControl(m_MessageLineId, m_MessageLine);
    BindControl(kSendCodeButton, m_SendCodeButton);
}

uint32_t CAccountDialog::CurrentBox() const { return m_Current < 0 ? 0 : m_Boxes[static_cast<size_t>(m_Current)]; }

bool CAccountDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    // The reset leaves no box current and no focus recorded, so the first tick treats whatever has
    // the focus as new.
    m_Current = -1;
    m_FocusSeen = nullptr;
    m_ShownCountdown = 0;
    m_SendCodeButton.LoadBitmaps(kCodeButtonUp, kCodeButtonDown);
    m_MessageLine.SetTextColor(Rgb(255, 0, 0));
    Font messageFont;
    messageFont.height = 12;
    messageFont.face = "宋体";
    m_MessageLine.SetFont(messageFont);
    ExchangeData(false);
    SetTimer(kBoxTimer, kBoxTimerPeriodMs);
    // Every box starts hidden, even one that ExchangeData just filled; the first box tick shows
    // those with text again.
    for (const uint32_t id : m_Boxes)
        if (Window* box = Item(id)) box->Show(ShowCommand::Hide);
    return true;
}

bool CAccountDialog::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), Rgb(24, 27, 34));
    return true;
}

// When the picture cannot be loaded nothing is drawn, and the solid colour from OnEraseBackground
// stays visible.
void CAccountDialog::OnPaint(DeviceContext& dc) {
    if (const std::optional<Bitmap> face = Bitmap::LoadFile(m_Background))
        dc.BitBlt(0, 0, face->Width(), face->Height(), *face, 0, 0, SRCCOPY);
}

// Hidden boxes are matched too, which is how a click on a painted hint opens its box. The test
// uses screen coordinates because it compares with WindowRect. A press outside all boxes leaves
// -1, so the next tick hides the box left behind if it is empty.
void CAccountDialog::ActivateBoxAt(Point screenPoint) {
    m_Current = -1;
    for (size_t i = 0; i < m_Boxes.size(); ++i) {
        Window* box = Item(m_Boxes[i]);
        if (box && box->WindowRect().Contains(screenPoint)) {
            m_Current = static_cast<int>(i);
            box->SetFocus();
            break;
        }
    }
}

void CAccountDialog::OnLButtonDown(uint32_t flags, Point point) {
    ActivateBoxAt(ClientToScreen(point));
    Dialog::OnLButtonDown(flags, point);
}

void CAccountDialog::MoveToNextBox() {
    if (m_Boxes.empty()) return;
    if (m_Current >= 0) {
        // The ring wraps: with three boxes, index 2 gives (2 + 1) % 3 = 0.
        m_Current = static_cast<int>((static_cast<size_t>(m_Current) + 1) % m_Boxes.size());
        return;
    }
    // With no current box the focused one is the starting point: focus on index 1 gives 2, focus
    // outside the ring gives 0.
    const Window* focus = FocusedWindow();
    const auto at =
        std::find_if(m_Boxes.begin(), m_Boxes.end(), [&](uint32_t id) { return focus && Item(id) == focus; });
    m_Current = at == m_Boxes.end() ? 0 : static_cast<int>((at - m_Boxes.begin() + 1) % m_Boxes.size());
}

bool CAccountDialog::PreTranslateMessage(const Message& message) {
    if (message.number == WM_KEYDOWN && message.wParam == VK_TAB) {
        MoveToNextBox();
        // The next tick moves the focus to the new current box; the hidden
        // boxes would not take it by the usual Tab order.
        return true;
    }
    return Dialog::PreTranslateMessage(message);
}

void CAccountDialog::ShowOrHideBoxes() {
    // NOTE: a press on a box that shows its text goes to the box, not to
    // the dialog; the focus it takes makes it current.
    Window* focus = FocusedWindow();
    // Only a change of focus may alter m_Current here. After Tab the focus is still on the old
    // box, and reading it on every tick would undo the move that MoveToNextBox has just made.
    if (focus != m_FocusSeen) {
        m_FocusSeen = focus;
        for (size_t i = 0; i < m_Boxes.size(); ++i)
            if (focus && Item(m_Boxes[i]) == focus && focus->IsVisible()) m_Current = static_cast<int>(i);
    }
    for (size_t i = 0; i < m_Boxes.size(); ++i) {
        Window* box = Item(m_Boxes[i]);
        if (!box) continue;
        if (static_cast<int>(i) == m_Current) {
            if (!box->IsVisible()) box->Show(ShowCommand::Show);
            TakeFocusBackUnlessHeld(*box);
            // Recording the box as seen keeps the focus given to it from being taken for a change
            // by the user on the next tick.
            m_FocusSeen = box;
            continue;
        }
        // Boxes that are not current depend on their text alone, so emptying one and leaving it
        // brings the painted hint back.
        box->Show(box->Text().empty() ? ShowCommand::Hide : ShowCommand::Show);
    }
}

void CAccountDialog::OnTimer(uint32_t id) {
    if (id == kBoxTimer) ShowOrHideBoxes();
    if (id == kCountdownTimer) CountdownTick();
    Dialog::OnTimer(id);
}

void CAccountDialog::ShowMessage(const std::string& text) {
    // Clearing repaints the whole dialog, background picture included. A new text is instead set
    // while the line is hidden, so the change itself is not seen.
    if (text.empty()) {
        m_MessageLine.SetText("");
        Invalidate();
        return;
    }
    m_MessageLine.Show(ShowCommand::Hide);
    m_MessageLine.SetText(text);
    m_MessageLine.Show(ShowCommand::Show);
}

void CAccountDialog::SetCodeButtonLook(uint32_t bitmap, bool enabled) {
    m_SendCodeButton.LoadBitmaps(bitmap, bitmap, bitmap);
    m_SendCodeButton.Enable(enabled);
    m_SendCodeButton.Invalidate();
}

void CAccountDialog::SendVerifyCode(const std::string& phone, const PhoneRefusalTexts& texts, bool clearFirst) {
    // The local check comes first, so a malformed number costs no request.
    if (const std::string refusal = PhoneNumberRefusal(phone, texts); !refusal.empty()) {
        ShowMessage(refusal);
        return;
    }
    if (clearFirst) ShowMessage("");
    int sentToday = 0;
    if (!GetMsgCountByPhoneToday(phone, sentToday)) {
        ShowMessage("发送验证码条数校验失败，请重试!");
        return;
    }
    // The limit is inclusive: after 4 codes today a fifth may go out, after 5 the request is
    // refused.
    if (sentToday >= kMostCodesADay) {
        ShowMessage("发送次数过多，请明天再试!");
        return;
    }
    if (UserServerAddress().empty()) {
        ShowMessage("webservice接口地址为空！");
        return;
    }
    // The button is disabled before the blocking request. Each path from here must enable it
    // again: a failure does so below, a success leaves it to CountdownTick.
    SetCodeButtonLook(kCodeButtonBusy, false);
    const int sent = SendCaptcha("", phone);
    // NOTE: a request that failed (-1) is not taken for a sent code: the
    // user would wait out the countdown for a message that never comes.
    if (sent > 0) {
        if (!clearFirst) ShowMessage("");
        // The count is set before the timer starts, because a tick that finds 0 ends the countdown
        // at once.
        CodeCountdown = kCountdownSeconds;
        SetTimer(kCountdownTimer, kCountdownPeriodMs);
        return;
    }
    SetCodeButtonLook(kCodeButtonReadyAgain, true);
    ShowMessage("发送验证码失败，请重试!");
}

void CAccountDialog::PaintCountdown(int seconds) {
    const Rect button = m_SendCodeButton.ClientRect();
    // The face is loaded afresh for each number, so the previous digits are not drawn over. The
    // plain substitute is at least 1 by 1 even if the button has no area.
    std::optional<Bitmap> face = LoadNumberedBitmap(kCodeButtonBusy);
    if (!face) face = Bitmap(std::max(1, button.Width()), std::max(1, button.Height()), Rgb(120, 124, 132));
    {
        // The inner block ends the drawing context before the finished bitmap is handed to the
        // button.
        DeviceContext dc(*face);
        dc.FillSolidRect(Rect::FromSize(0, 0, kCountdownBand, face->Height()), Rgb(200, 37, 34));
        Font font;
        font.height = 15;
        font.weight = FW_BOLD;
        font.face = "微软雅黑";
        dc.SelectFont(font);
        dc.SetTextColor(Rgb(255, 255, 255));
        dc.SetBkMode(TRANSPARENT);
        // The left offset roughly centres the digits in the 20-pixel band: "9" starts at 7, "58"
        // at 2.
        dc.TextOut(seconds < 10 ? 7 : 2, 6, std::to_string(seconds));
    }
    m_SendCodeButton.SetBitmaps(*face, *face, *face);
    m_ShownCountdown = seconds;
}

void CAccountDialog::CountdownTick() {
    // Painting comes before the decrement, so the 58 ticks show 58 down to 1 and the 59th finds 0,
    // enables the button and stops the timer. CodeCountdown must not be negative, since only an
    // exact 0 ends the run.
    if (CodeCountdown != 0) {
        PaintCountdown(CodeCountdown);
        --CodeCountdown;
        return;
    }
    m_ShownCountdown = 0;
    SetCodeButtonLook(kCodeButtonReadyAgain, true);
    KillTimer(kCountdownTimer);
}
