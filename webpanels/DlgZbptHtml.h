#pragma once
// The news strip under the live-trading real-time chart (template 2224):
// two partner news pages side by side, "火线速递" and "要闻", under a
// 20-pixel tab band. Each side stays black until its first page has loaded,
// and shows that page restored.
#include <cstdint>
#include <string>

#include "platform/ui/ChildDialog.h"
#include "platform/web/WebBrowser.h"
#include "webpanels/WindowWorker.h"

class CDlgZbptHtml : public platform::ui::ChildDialog {
public:
    static constexpr uint32_t kTemplateId = 2224;
    static constexpr uint32_t kLeftBrowserId = 5020;
    static constexpr uint32_t kRightBrowserId = 5021;
    static constexpr int kHeight = 135;
    static constexpr int kBandHeight = 20;

    CDlgZbptHtml();

    // A child of `parent`, hidden until it is placed; the two pages open.
    bool Create(platform::ui::Window* parent);

    platform::web::WebBrowser& Left() { return m_wndLeft; }
    platform::web::WebBrowser& Right() { return m_wndRight; }
    bool IsLeftShown() const { return m_bLeftShown != 0; }
    bool IsRightShown() const { return m_bRightShown != 0; }

protected:
    int OnCreate() override;
    void OnInitDialog() override;
    void OnSize(uint32_t type, int width, int height) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    static constexpr uint32_t kLeftRestoredMessage = 0x0400 + 690;   // WM_USER + 690
    static constexpr uint32_t kRightRestoredMessage = 0x0400 + 691;  // WM_USER + 691
    void ShowSide(int& shown);
    void OnDocumentComplete(platform::web::WebBrowser& browser, int& firstLoad, int& shown, const std::string& address,
                            bool loaded);
    void PlaceBrowsers();

    platform::web::WebBrowser m_wndLeft;
    platform::web::WebBrowser m_wndRight;
    int m_bLeftFirstLoad = 1;
    int m_bRightFirstLoad = 1;
    int m_bLeftShown = 0;
    int m_bRightShown = 0;
    // Each side's page read again on a worker, and its address.
    CWindowWorker m_LeftRestore;
    CWindowWorker m_RightRestore;
    std::string m_strLeftAddress;
    std::string m_strRightAddress;
};
