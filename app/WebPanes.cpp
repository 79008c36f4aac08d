#include "app/WebPanes.h"

#include <memory>
#include <string>
#include <vector>

#include "app/CaptionButtons.h"
#include "app/LinkPageLists.h"
#include "app/MainFrame.h"
#include "pages/PageViewMakers.h"
#include "pages/Tree.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messaging.h"
#include "platform/web/WebBrowser.h"
#include "chart/ViewServices.h"
#include "webpanels/CNewHtmlView.h"
#include "webpanels/DlgZbptHtml.h"
#include "webpanels/NewRightView.h"

using namespace platform::ui;

namespace {

constexpr int kWebSection = 7;

struct ExternalCall {
    const char* name;
    uint32_t dialog;  // the frame's system command that opens it
};
constexpr ExternalCall kExternalCalls[] = {
    {"KVLAPI_REGISTER", CCaptionButtons::ID_REGISTER},
    {"KVLAPI_LOGIN", CCaptionButtons::ID_LOGIN},
    {"KVLAPI_READNOW", CCaptionButtons::ID_REGISTER},
};

std::vector<std::string> WebPageAddresses() {
    std::vector<std::string> addresses;
    for (const HTML_LIST_URL& entry : timHtmlList) addresses.push_back(entry.url);
    return addresses;
}

}  // namespace

Window* MakeWebPageView(CMainFrame& frame, CTree& node, CTree& root, Window* parent, const Rect& rect) {
    auto view = std::make_unique<CCNewHtmlView>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(parent, rect, WS_CHILD | WS_VISIBLE)) return nullptr;
    CCNewHtmlView* page = view.release();
    node.m_pView = page;
    if (root.IsLeaf() && frame.PageBook().Section() == kWebSection && !frame.WebAddress().empty())
        page->NavigateTheURL(frame.WebAddress());
    else
        page->InitialMyView(node.m_nHtmlIndex, WebPageAddresses());
    return page;
}

void LinkWebPanes(CMainFrame& frame) {
    PageViewMakers::Get().webPage = [&frame](CTree& node, CTree& root, CDrawGraphDoc*, Window* parent,
                                             const Rect& rect) { return MakeWebPageView(frame, node, root, parent, rect); };
    TheChartServices().makeNewsStrip = [&frame](Window& chart) -> std::unique_ptr<Window> {
        if (frame.PageBook().Section() != CNewRightView::kLiveTradingMode) return nullptr;
        auto strip = std::make_unique<CDlgZbptHtml>();
        if (!strip->Create(&chart)) return nullptr;
        return strip;
    };
}

void InstallExternalCalls() {
    std::vector<std::string> names;
    for (const ExternalCall& call : kExternalCalls) names.emplace_back(call.name);
    platform::web::SetExternalCalls(std::move(names), [](const std::string& name) {
        Window* main = MainWindow();
        if (!main) return;
        for (const ExternalCall& call : kExternalCalls)
            if (name == call.name) {
                SendMessage(main->Handle(), WM_SYSCOMMAND, CMainFrame::SC_CLOSE_ACCOUNT_WEB, 0);
                SendMessage(main->Handle(), WM_SYSCOMMAND, call.dialog, 0);
            }
    });
}
