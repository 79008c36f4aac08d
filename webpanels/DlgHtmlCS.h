#pragma once
// The online customer-service window (dialog 553): one web page with a
// 10-pixel margin. Modeless, one at a time; it deletes itself once its
// window is gone.
#include <cstdint>
#include <string>

#include "platform/ui/Dialog.h"
#include "platform/web/WebBrowser.h"

class CDlgHtmlCS : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 553;
    static constexpr uint32_t kBrowserId = 1001;
    static constexpr int kMargin = 10;

    CDlgHtmlCS();

    // Set before the window is made; the page opens when the dialog starts.
    void SetURL(const std::string& address) { m_strURL = address; }
    void NavigateTheURL(const std::string& address);
    // Makes the window owned by `parent` at nine tenths by eight tenths of
    // the screen, centred, and shows it with the focus in its page; an open
    // one comes forward instead. Null when it could not be made.
    static CDlgHtmlCS* Open(platform::ui::Window* parent, const std::string& address);

    const std::string& URL() const { return m_strURL; }
    platform::web::WebBrowser& Browser() { return m_wndBrowser; }

protected:
    int OnCreate() override;
    bool OnInitDialog() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void TakeFocus();

    platform::web::WebBrowser m_wndBrowser;
    int m_bBrowserCreated = 0;
    int m_bNavigated = 0;
    std::string m_strURL;
};
