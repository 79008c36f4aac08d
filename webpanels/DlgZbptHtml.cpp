/*
 * Puts two partner web pages next to each other under a painted caption band. OnCreate makes both
 * browsers and installs their load handlers before OnInitDialog sends them to their addresses. A
 * side's first successful load starts a worker on that page; OnMessage hands the result to the
 * browser, and the load that follows reaches ShowSide. PlaceBrowsers gives room only to sides
 * whose shown flag is set, so the black ground from OnPaint stays visible until then.
 */
#include "webpanels/DlgZbptHtml.h"

#include <algorithm>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/Font.h"
#include "webpanels/PartnerNewsPages.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kBandColor = Rgb(68, 68, 68);
constexpr ColorRef kDividerColor = Rgb(178, 0, 0);

DialogTemplate StripTemplate() {
    DialogTemplate t;
    t.id = CDlgZbptHtml::kTemplateId;
    t.width = 187;
    t.height = 102;
    t.style = WS_CHILD;
    t.fontFace = "宋体";
    t.fontPoints = 12;
    return t;
}

Font CaptionFont() {
    Font font;
    font.height = -16;
    font.weight = FW_NORMAL;
    font.face = "宋体";
    return font;
}

}  // namespace

CDlgZbptHtml::CDlgZbptHtml() : ChildDialog(StripTemplate()) {}

bool CDlgZbptHtml::Create(Window* parent) { return CreateChild(parent); }

int CDlgZbptHtml::OnCreate() {
    if (ChildDialog::OnCreate() == -1) return -1;
    // Both browsers start with an empty rectangle, so they cover nothing until PlaceBrowsers moves
    // them, although WS_VISIBLE is set. If either cannot be made, -1 reports the failed creation.
    for (auto [browser, id] : {std::pair{&m_wndLeft, kLeftBrowserId}, std::pair{&m_wndRight, kRightBrowserId}}) {
        if (!browser->Create(this, Rect{}, WS_CHILD | WS_VISIBLE, id)) return -1;
        // A link that asks for a new window gets a browser window of its own.
        browser->SetNewWindowPolicy(platform::web::NewWindowPolicy::SeparateWindow);
    }
    // Each handler passes its own side's flags by reference, so OnDocumentComplete changes the
    // state of the side that loaded.
    m_wndLeft.SetLoadHandler([this](const std::string& address, bool loaded) {
        OnDocumentComplete(m_wndLeft, m_bLeftFirstLoad, m_bLeftShown, address, loaded);
    });
    m_wndRight.SetLoadHandler([this](const std::string& address, bool loaded) {
        OnDocumentComplete(m_wndRight, m_bRightFirstLoad, m_bRightShown, address, loaded);
    });
    return 0;
}

void CDlgZbptHtml::OnInitDialog() {
    // NOTE: without a partner site set, both sides stay black.
    const std::string left = PartnerNewsAddress(kBreakingNewsPath);
    const std::string right = PartnerNewsAddress(kHeadlinesPath);
    if (!left.empty()) m_wndLeft.Navigate(left);
    if (!right.empty()) m_wndRight.Navigate(right);
    Invalidate();
}

// A failed load skips the restore and shows the side at once; firstLoad then stays as it was, so a
// later successful first load is still restored.
void CDlgZbptHtml::OnDocumentComplete(platform::web::WebBrowser& browser, int& firstLoad, int& shown,
                                      const std::string& address, bool loaded) {
    // Each side restores whatever its first loaded page is; the restored
    // page's own load comes back here and shows it.
    if (loaded && firstLoad) {
        // Cleared before the worker starts: the restored page's load must find 0 here, or it would
        // start another restore instead of showing the side.
        firstLoad = 0;
        const bool left = &browser == &m_wndLeft;
        (left ? m_strLeftAddress : m_strRightAddress) = address;
        (left ? m_LeftRestore : m_RightRestore)
            .Start(Handle(), left ? kLeftRestoredMessage : kRightRestoredMessage, RestoredNewsPageJob(address));
        return;
    }
    ShowSide(shown);
}

void CDlgZbptHtml::ShowSide(int& shown) {
    // Set first, because PlaceBrowsers passes over a side whose flag is still 0.
    shown = 1;
    PlaceBrowsers();
    Invalidate();
}

LResult CDlgZbptHtml::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number != kLeftRestoredMessage && number != kRightRestoredMessage)
        return ChildDialog::OnMessage(number, wParam, lParam);
    const bool left = number == kLeftRestoredMessage;
    // Taken ahead of the Finished test, so the payload is collected even when the result is then
    // ignored.
    const Payload restored = TakeMessagePayload();
    if (!(left ? m_LeftRestore : m_RightRestore).Finished(lParam)) return 0;
    // The restored page's own load comes back and shows the side.
    if (!ShowRestoredNewsPage(left ? m_wndLeft : m_wndRight, left ? m_strLeftAddress : m_strRightAddress, restored))
        ShowSide(left ? m_bLeftShown : m_bRightShown);
    return 0;
}

void CDlgZbptHtml::OnSize(uint32_t type, int width, int height) {
    ChildDialog::OnSize(type, width, height);
    PlaceBrowsers();
}

// Leaves a gap for the divider: at a client width of 400, half is 200, the left page ends at 199
// and the right one starts at 201, around the two-pixel line OnPaint draws at 200.
void CDlgZbptHtml::PlaceBrowsers() {
    const Rect client = ClientRect();
    const int half = (client.right - client.left) / 2;
    if (m_bLeftShown && m_wndLeft.Exists())
        m_wndLeft.Move(Rect{client.left, client.top + kBandHeight, client.right - half - 1, client.bottom});
    if (m_bRightShown && m_wndRight.Exists())
        m_wndRight.Move(Rect{client.left + half + 1, client.top + kBandHeight, client.right, client.bottom});
}

// OnPaint fills the entire client area itself, so erasing first would only add flicker.
bool CDlgZbptHtml::OnEraseBackground(DeviceContext&) { return true; }

void CDlgZbptHtml::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    dc.FillSolidRect(client, kBandColor);
    dc.FillSolidRect(Rect{client.left, client.top + kBandHeight, client.right, client.bottom}, Rgb(0, 0, 0));
    const int middle = client.left + (client.right - client.left) / 2;
    DrawStateSaver saved(dc);
    dc.SelectPen(Pen{PS_SOLID, 2, kDividerColor});
    dc.MoveTo(middle, client.top);
    dc.LineTo(middle, client.bottom);
    dc.MoveTo(client.left, client.top + kBandHeight);
    dc.LineTo(client.right, client.top + kBandHeight);
    dc.SelectFont(CaptionFont());
    dc.SetTextColor(Rgb(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    constexpr uint32_t kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    dc.DrawText("火线速递", Rect{client.left, client.top, middle, client.top + kBandHeight}, kCentred);
    dc.DrawText("要闻", Rect{middle, client.top, client.right, client.top + kBandHeight}, kCentred);
}
