#include "webpanels/CNewHtmlView.h"

#include "common/LogWriters.h"
#include "pages/ChildFrame.h"
#include "pages/PageViewType.h"
#include "pages/Tree.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/Font.h"
#include "pages/PanelPaneCommands.h"
#include "webpanels/PartnerNewsPages.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kSplashColor = Rgb(68, 68, 68);
constexpr ColorRef kSplashTextColor = Rgb(255, 255, 255);
constexpr const char* kBlankAddress = "about:blank";
constexpr const char* kNoPageText = "没有设置网页地址";

Font SplashFont() {
    Font font;
    font.height = -14;
    font.weight = 800;
    font.face = "宋体";
    return font;
}

}  // namespace

void CCNewHtmlView::InitialMyView(int index, const std::vector<std::string>& pageAddresses) {
    m_nIndex = index;
    if (index < 0 || index > kMaxPageIndex || index >= static_cast<int>(pageAddresses.size())) {
        m_strPageAddress = kBlankAddress;
        return;
    }
    m_strPageAddress = pageAddresses[static_cast<size_t>(index)];
    if (!m_strPageAddress.empty()) NavigateTheURL(m_strPageAddress);
}

void CCNewHtmlView::NavigateTheURL(const std::string& address) {
    m_strCurrentAddress = address;
    // NOTE: an address of another scheme is not opened; the splash stays
    // until the timer shows the empty browser.
    if (!m_wndBrowser.Navigate(address))
        WriteLogString("CCNewHtmlView::NavigateTheURL Error because of this error: 不支持的网页地址 " + address);
    m_bNavigated = 1;
    SetTimer(kShowTimer, kShowDelayMs);
}

int CCNewHtmlView::OnCreate() {
    if (!m_wndBrowser.Create(this, Rect{}, WS_CHILD | WS_VISIBLE, kBrowserId)) return -1;
    m_wndBrowser.SetNewWindowPolicy(platform::web::NewWindowPolicy::SameView);
    m_wndBrowser.SetLoadHandler(
        [this](const std::string& address, bool loaded) { OnDocumentComplete(address, loaded); });
    // The page takes the mouse: its right press is the pane's.
    m_wndBrowser.SetRightPressHandler([this](Point point) {
        OnRButtonDown(0, ScreenToClient(m_wndBrowser.ClientToScreen(point)));
    });
    return 0;
}

bool CCNewHtmlView::BindPane(const PaneBinding& pane) {
    // NOTE: the TQ layout's web cell offers no pane menu: it is never bound.
    if (pane.node.m_nPageViewType == PageViewType::TQWeb) return false;
    m_pNode = &pane.NodeAs<CTree>();
    m_pRoot = &pane.RootAs<CTree>();
    return true;
}

void CCNewHtmlView::OnRButtonDown(uint32_t, Point point) {
    if (m_pNode && m_pRoot) CChildFrame::OfferPaneMenu(*this, *m_pNode, *m_pRoot, point);
}

bool CCNewHtmlView::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id != kReturnCommand) return Window::OnCommand(id, notifyCode);
    OnExitDrawgraphview();
    return true;
}

void CCNewHtmlView::OnExitDrawgraphview() {
    try {
        if (m_pNode) ReturnPaneToQuoteList(*m_pNode);
    } catch (const std::exception& error) {
        WriteLogString(std::string("CCNewHtmlView::OnExitDrawgraphview Error because of this error: ") + error.what());
    }
}

void CCNewHtmlView::OnDocumentComplete(const std::string& address, bool loaded) {
    // The restored page's own load comes back here with the flag cleared.
    if (loaded && m_bFirstLoad && IsBuiltInNewsPage(address)) {
        m_bFirstLoad = 0;
        // NOTE: the page as delivered is not shown: the splash stays until
        // the restored page, read again on a worker, has loaded.
        m_strRestoring = address;
        m_Restore.Start(Handle(), kRestoredMessage, RestoredNewsPageJob(address));
        return;
    }
    ShowBrowser();
}

LResult CCNewHtmlView::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number != kRestoredMessage) return Window::OnMessage(number, wParam, lParam);
    const Payload restored = TakeMessagePayload();
    if (m_Restore.Finished(lParam) && !ShowRestoredNewsPage(m_wndBrowser, m_strRestoring, restored)) ShowBrowser();
    return 0;
}

void CCNewHtmlView::ShowBrowser() {
    KillTimer(kShowTimer);
    m_bShown = 1;
    Invalidate();
    PlaceBrowser();
}

void CCNewHtmlView::PlaceBrowser() {
    if (!m_bShown || !m_wndBrowser.Exists()) return;
    // The browser's left and top border pixels fall outside the view.
    const Rect client = ClientRect();
    m_wndBrowser.Move(Rect::FromSize(-1, -1, client.Width() + 1, client.Height()));
}

void CCNewHtmlView::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    PlaceBrowser();
}

bool CCNewHtmlView::OnEraseBackground(DeviceContext&) { return true; }

void CCNewHtmlView::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    dc.FillSolidRect(client, kSplashColor);
    DrawStateSaver saved(dc);
    dc.SelectFont(SplashFont());
    dc.SetTextColor(kSplashTextColor);
    dc.SetBkMode(TRANSPARENT);
    // NOTE: a pane that was given no address says so: it waits for nothing.
    dc.DrawText(m_bNavigated ? "Loading ..." : kNoPageText, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CCNewHtmlView::OnTimer(uint32_t id) {
    if (id != kShowTimer) return Window::OnTimer(id);
    // The news page waits for its load, to be shown restored.
    if (!IsBuiltInNewsPage(m_strCurrentAddress)) ShowBrowser();
}
