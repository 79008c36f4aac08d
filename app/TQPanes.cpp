/*
 * Puts the builders of the TQ screen's cells into the shared PageViewMakers table and takes them
 * out again. The page views call a builder with a tree node, a parent window and a rectangle; the
 * web cell's builder stores the new pane in the node, then sends it to an address made from
 * server.ini and the login state. RefreshWebUserId works on such a pane later, when the user id
 * has changed.
 */
#include "app/TQPanes.h"

#include <memory>

#include "account/LoginState.h"
#include "app/MainFrame.h"
#include "pages/PageViewType.h"
#include "common/PercentEncode.h"
#include "hkscreen/TQStockView.h"
#include "hkscreen/TQTimeView.h"
#include "pages/ChildFrame.h"
#include "pages/PageViewMakers.h"
#include "pages/Tree.h"
#include "platform/IniFile.h"
#include "webpanels/CNewHtmlView.h"

using namespace platform::ui;

namespace {

constexpr const char* kClientPage = "/clientindex?source=client";

PaneView* MakeTQWebView(CTree& node, Window* parent, const Rect& rect) {
    auto view = std::make_unique<CCNewHtmlView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    // Until Create succeeds the unique_ptr owns the view, so a failure frees it and leaves the
    // node untouched. After that the window owns it, hence the release.
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return nullptr;
    CCNewHtmlView* page = view.release();
    node.m_pView = page;
    const std::string host = platform::ProfileGetString("server.ini", "WEB SITES", "Community", "", 256);
    const std::string address = TQWebAddress(host, g_LoginIdentity.UserCenterId(), g_bGuestLogin != 0);
    // Without a community host the pane is still made and returned, but goes to no page.
    if (!address.empty()) page->NavigateTheURL(address);
    return page;
}

}  // namespace

std::string TQWebAddress(const std::string& host, const std::string& userCentreId, bool guest) {
    if (userCentreId.empty() || guest) return CommunityPageAddress(host, kClientPage);
    return CommunityLoginAddress(host, userCentreId, kClientPage);
}

void LinkTQPanes(CMainFrame&) {
    PageViewMakers& makers = PageViewMakers::Get();
    makers.panes[PageViewType::TQCodeList] = [](CTree& node, CTree&, CDrawGraphDoc*, Window* parent, const Rect& rect) {
        return MakeTQStockView(node, parent, rect);
    };
    makers.panes[PageViewType::TQWeb] = [](CTree& node, CTree&, CDrawGraphDoc*, Window* parent, const Rect& rect) {
        return MakeTQWebView(node, parent, rect);
    };
    makers.tqTime = [](CTree& node, CTree& root, CDrawGraphDoc* document, Window* parent, const Rect& rect) {
        return MakeTQTimeView(node, root, document, parent, rect);
    };
}

void UnlinkTQPanes() {
    PageViewMakers& makers = PageViewMakers::Get();
    makers.panes.erase(PageViewType::TQCodeList);
    makers.panes.erase(PageViewType::TQWeb);
    makers.tqTime = nullptr;
}

bool RefreshWebUserId(CChildFrame& frame, const std::string& panelAddress, const std::string& webUserId) {
    auto* page = dynamic_cast<CCNewHtmlView*>(frame.ActiveView());
    if (!page) return false;
    // Whatever follows "uid=" is replaced: "page?uid=7&x=1" with the id 42 becomes "page?uid=42".
    const size_t at = panelAddress.find("uid=");
    if (at == std::string::npos) return false;
    // NOTE: the id is percent-encoded: it ends the address's query.
    page->NavigateTheURL(panelAddress.substr(0, at + 4) + PercentEncode(webUserId));
    return true;
}
