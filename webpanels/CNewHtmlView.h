#pragma once
// The page view that shows a web page in a pane: a "Loading ..." splash
// until the page has loaded (or four seconds have passed), then the page
// over the whole pane. Pages that ask for a new window open in the pane.
// The partner's built-in news page is shown restored the first time it
// loads, and only once it has loaded. A right click offers the page's
// menu, whose 返    回 turns the pane back into a quote list.
#include <cstdint>
#include <string>
#include <vector>

#include "chart/PaneView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebBrowser.h"
#include "webpanels/WindowWorker.h"

class CTree;

class CCNewHtmlView : public platform::ui::Window, public PaneView {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    static constexpr uint32_t kBrowserId = 1001;
    static constexpr uint32_t kShowTimer = 2;
    static constexpr uint32_t kShowDelayMs = 4000;
    static constexpr int kMaxPageIndex = 10;
    static constexpr uint32_t kReturnCommand = 32940;
    static constexpr uint32_t kRestoredMessage = 0x0400 + 689;  // WM_USER + 689

    // Shows entry `index` of the web-page list; an index outside 0 to 10 or
    // past the list loads nothing and keeps the page address "about:blank".
    void InitialMyView(int index, const std::vector<std::string>& pageAddresses);
    void NavigateTheURL(const std::string& address);
    // Keeps the page node the pane shows and its page's root; false for the
    // TQ layout's web cell, which keeps none.
    bool BindPane(const PaneBinding& pane) override;
    // Return: the pane becomes a quote list of the node's codes.
    void OnExitDrawgraphview();

    bool IsBrowserShown() const { return m_bShown != 0; }
    // True while a page is asked for and has not shown yet.
    bool IsLoading() const { return m_bNavigated != 0 && m_bShown == 0; }
    int PageIndex() const { return m_nIndex; }
    const std::string& PageAddress() const { return m_strPageAddress; }
    const std::string& CurrentAddress() const { return m_strCurrentAddress; }
    platform::web::WebBrowser& Browser() { return m_wndBrowser; }
    bool IsNewsPageRestored() const { return m_bFirstLoad == 0; }

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnTimer(uint32_t id) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    void OnDocumentComplete(const std::string& address, bool loaded);
    void ShowBrowser();
    void PlaceBrowser();

    platform::web::WebBrowser m_wndBrowser;
    int m_bShown = 0;
    int m_bNavigated = 0;
    int m_nIndex = -1;
    std::string m_strPageAddress;
    std::string m_strCurrentAddress;
    int m_bFirstLoad = 1;
    CWindowWorker m_Restore;
    std::string m_strRestoring;  // the address the restore reads
    CTree* m_pNode = nullptr;  // Not owned: the page's.
    CTree* m_pRoot = nullptr;  // Not owned.
};
