#pragma once
// The alerts' owner in the frame: the alert list window, made hidden with
// the frame, its command 33066, the codes it keeps subscribed and the quick
// alert of an instrument.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/CommandTable.h"
#include "platform/ui/Window.h"

class CDlgWarnlist;

class CAlertCommands {
public:
    static constexpr uint32_t ID_PRICE_ALERT = 33066;

    // `addWatchedCode` keeps an alert's code subscribed.
    explicit CAlertCommands(std::function<void(const std::string& code)> addWatchedCode);
    ~CAlertCommands();

    void CreateList(platform::ui::Window& owner);
    void DestroyList();
    void RegisterCommands(platform::ui::CommandTable& table);
    CDlgWarnlist* List() const { return m_pWarnList.get(); }
    platform::ui::WindowHandle ListHandle() const;
    void OnPriceAlert();
    // From a quote list the instrument's own alert, when it has one, fills the dialog.
    void OnQuickAlert(const std::string& code, bool fromList = false);

private:
    std::function<void(const std::string& code)> m_addWatchedCode;
    std::unique_ptr<CDlgWarnlist> m_pWarnList;  // Owned; made with the frame's window.
};
