/*
 * Shows two feed counters as numbers relative to a movable offset, refreshed by a timer while the
 * dialog is open. The counters and their offsets live in the shared g_FeedPacketCounters; zeroing
 * leaves the counters alone and raises the offsets. Each refresh writes the numbers both to the
 * visible labels and to hidden edit controls, and zeroing reads them back from those edits.
 * Closing is left to the parent window, which is sent a message.
 */
#include "app/CommQualityDlg.h"

#include <algorithm>
#include <charconv>

#include "app/MainFrame.h"
#include "common/controls/DialogSkin.h"
#include "feed/FeedPacketDecoder.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/StaticControl.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kBackColour = Rgb(222, 243, 255);
constexpr ColorRef kTextColour = Rgb(0, 102, 153);
constexpr uint32_t kPacketsLabel = 1336;
constexpr uint32_t kFailuresLabel = 1335;

// Both values are widened to 64 bits before subtracting, because the unsigned difference would
// wrap: a counter of 5 with an offset of 7 gives -2 here and is returned as 0, not as 4294967294.
int64_t SinceOffset(const std::atomic<uint32_t>& counter, const std::atomic<uint32_t>& offset) {
    return std::max<int64_t>(0, static_cast<int64_t>(counter.load(std::memory_order_relaxed)) -
                                    static_cast<int64_t>(offset.load(std::memory_order_relaxed)));
}

// A shown number read back; anything else counts as 0.
uint32_t ShownNumber(const std::string& text) {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text such as "12a"; empty text and values above 4294967295
    // fail through the error code.
    return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

}  // namespace

DialogTemplate CComunicationQuality::QualityTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "通讯品质";
    t.width = 140;
    t.height = 81;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.fontFace = "Verdana";
    t.fontPoints = 10;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    // The two edits lack WS_VISIBLE since they only store the numbers, and the buttons have no
    // position yet because OnInitDialog places them in pixels.
    t.items = {
        {ControlKind::Static, kPacketsLabel, "接收笔数:", 14, 12, 44, 10, label},
        {ControlKind::Static, kPacketsText, "0", 62, 12, 64, 10, label},
        {ControlKind::Static, kFailuresLabel, "失败笔数:", 14, 28, 44, 10, label},
        {ControlKind::Static, kFailuresText, "0", 62, 28, 64, 10, label},
        {ControlKind::Edit, kPacketsCopy, "", 0, 0, 10, 10, WS_CHILD},
        {ControlKind::Edit, kFailuresCopy, "", 0, 0, 10, 10, WS_CHILD},
        {ControlKind::Button, IDOK, "关闭", 0, 0, 42, 12, button},
        {ControlKind::Button, kZeroButton, "清零", 0, 0, 42, 12, button},
    };
    return t;
}

CComunicationQuality::CComunicationQuality(Window* parent) : Dialog(QualityTemplate(), parent), m_pFrame(parent) {
    BindControl(IDOK, m_btnClose);
    BindControl(kZeroButton, m_btnZero);
}

int64_t CComunicationQuality::PacketsSinceZero() {
    return SinceOffset(g_FeedPacketCounters.packets, g_FeedPacketCounters.packetsResetOffset);
}

int64_t CComunicationQuality::FailuresSinceZero() {
    return SinceOffset(g_FeedPacketCounters.failedChecks, g_FeedPacketCounters.failedChecksResetOffset);
}

bool CComunicationQuality::OnInitDialog() {
    Dialog::OnInitDialog();
    const Rect client = ClientRect();
    // Measured from the right edge, this button spans 186 to 101 and the next one 95 to 10, which
    // leaves a gap of 6.
    m_btnClose.Move(Rect::FromSize(client.right - 186, client.bottom - 30, 85, 24));
    m_btnClose.LoadBitmaps(617, 618);
    m_btnZero.Move(Rect::FromSize(client.right - 95, client.bottom - 30, 85, 24));
    m_btnZero.LoadBitmaps(619, 620);
    for (const uint32_t id : {kPacketsLabel, kPacketsText, kFailuresLabel, kFailuresText})
        if (auto* text = dynamic_cast<StaticControl*>(Item(id))) text->SetTextColor(kTextColour);
    // Fills the labels at once; the first timer tick comes only after kRefreshMs.
    ShowCounts();
    SetTimer(kRefreshTimer, kRefreshMs);
    return true;
}

void CComunicationQuality::ShowCounts() {
    m_strPackets = std::to_string(PacketsSinceZero());
    m_strFailures = std::to_string(FailuresSinceZero());
    SetItemText(kPacketsCopy, m_strPackets);
    SetItemText(kFailuresCopy, m_strFailures);
    SetItemText(kPacketsText, m_strPackets);
    SetItemText(kFailuresText, m_strFailures);
}

void CComunicationQuality::OnTimer(uint32_t id) {
    if (id == kRefreshTimer) ShowCounts();
}

void CComunicationQuality::OnZero() {
    // Adds the number on display, not the live counter, so packets that arrived since the last
    // refresh still count. With offset 100 and 30 shown, the offset becomes 130; if the counter
    // has meanwhile reached 133, the next tick shows 3.
    g_FeedPacketCounters.packetsResetOffset.fetch_add(ShownNumber(ItemText(kPacketsCopy)));
    g_FeedPacketCounters.failedChecksResetOffset.fetch_add(ShownNumber(ItemText(kFailuresCopy)));
}

bool CComunicationQuality::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == kZeroButton) {
        OnZero();
        return true;
    }
    return Dialog::OnCommand(id, notifyCode);
}

void CComunicationQuality::OnOK() {
    // The base OnOK is not called, so without a parent window the button does nothing.
    if (m_pFrame) m_pFrame->SendMessage(WM_CLOSE_COMM_DIALOG, 0, 0);
}

void CComunicationQuality::OnDestroy() {
    KillTimer(kRefreshTimer);
    Dialog::OnDestroy();
}

bool CComunicationQuality::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kBackColour);
    return true;
}

void CComunicationQuality::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect().Normalized();
    StretchSkinImage(dc, "IMAGE\\DlgBkg\\bottom_bar_bg.bmp", SkinBottomBarRect(client));
    const Rect body = SkinBodyRect(client);
    StretchSkinImage(dc, "IMAGE\\DlgBkg\\15_BG.bmp", Rect{body.left + 3, body.top + 3, body.right - 3, body.bottom - 3});
}
