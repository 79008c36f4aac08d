/*
 * Shows a web page in a modeless window of which Open keeps a single instance. Open sets the
 * address before creating the window, because OnInitDialog reads it to start the page; OnCreate
 * has to make the browser child before that. OnSize keeps the browser inside the margins, and
 * closing destroys the window.
 */
#include "webpanels/DlgHtmlCS.h"

#include <algorithm>
#include <memory>

#include "common/LogWriters.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/WindowRegistry.h"

using namespace platform::ui;

namespace {

DialogTemplate HtmlCSTemplate() {
    DialogTemplate t;
    t.id = CDlgHtmlCS::kTemplateId;
    t.width = 232;
    t.height = 169;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.caption = "在线客服";
    t.fontFace = "宋体";
    t.fontPoints = 12;
    return t;
}

}  // namespace

CDlgHtmlCS::CDlgHtmlCS() : Dialog(HtmlCSTemplate()) {}

CDlgHtmlCS* CDlgHtmlCS::Open(Window* parent, const std::string& address) {
    // NOTE: one window for the service: a second open brings it forward.
    for (Window* window : WindowRegistry::Instance().Windows())
        if (auto* open = dynamic_cast<CDlgHtmlCS*>(window); open && open->Exists()) {
            // The open window keeps its page; `address` is not used on this path.
            open->Show(ShowCommand::ShowNormal);
            open->TakeFocus();
            return open;
        }
    auto dialog = std::make_unique<CDlgHtmlCS>();
    dialog->SetURL(address);
    dialog->SetOwner(parent);
    if (!dialog->CreateModeless()) return nullptr;
    // Until creation succeeds the unique_ptr frees the dialog on a failure. From here the object's
    // life is tied to its window, so the returned pointer is not the caller's to delete.
    CDlgHtmlCS* window = dialog.release();
    window->SetLifetime(Lifetime::DeletedWithWindow);
    const Size screen = WorkArea().Extent();
    // Multiplied before dividing, since 9 / 10 alone is 0 in integers. A 1920 by 1040 work area
    // gives 1728 by 832, placed at 96, 104.
    const Size size{screen.width * 9 / 10, screen.height * 8 / 10};
    window->Move(Rect::FromSize((screen.width - size.width) / 2, (screen.height - size.height) / 2, size.width,
                                size.height));
    window->Show(ShowCommand::ShowNormal);
    window->TakeFocus();
    return window;
}

void CDlgHtmlCS::TakeFocus() {
    SetForegroundWindow();
    // The keys go to the page, and its Escape closes the window.
    if (m_wndBrowser.Exists()) m_wndBrowser.SetFocus();
}

int CDlgHtmlCS::OnCreate() {
    if (Dialog::OnCreate() == -1) return -1;
    m_bBrowserCreated = 0;
    m_bNavigated = 0;
    // A browser that cannot be created does not fail the window; the flag stays 0 and OnSize then
    // leaves the browser alone.
    if (m_wndBrowser.Create(this, Rect{}, WS_CHILD | WS_VISIBLE, kBrowserId)) m_bBrowserCreated = 1;
    return 0;
}

bool CDlgHtmlCS::OnInitDialog() {
    Dialog::OnInitDialog();
    if (!m_strURL.empty()) NavigateTheURL(m_strURL);
    return true;
}

void CDlgHtmlCS::NavigateTheURL(const std::string& address) {
    if (!m_wndBrowser.Navigate(address))
        WriteLogString("CDlgHtmlCS::NavigateTheURL Error because of this error: 不支持的网页地址 " + address);
    m_bNavigated = 1;
}

void CDlgHtmlCS::OnSize(uint32_t type, int width, int height) {
    Dialog::OnSize(type, width, height);
    if (!m_bBrowserCreated) return;
    // The lower limit of 0 keeps a window narrower than both margins from giving the browser a
    // negative size.
    m_wndBrowser.Move(Rect::FromSize(kMargin, kMargin, std::max(0, width - 2 * kMargin), std::max(0, height - 2 * kMargin)));
}

// Enter does not close the page.
void CDlgHtmlCS::OnOK() {}

// Destroying the window also deletes an object made by Open, so nothing may use its members after
// this call.
void CDlgHtmlCS::OnCancel() { Destroy(); }
