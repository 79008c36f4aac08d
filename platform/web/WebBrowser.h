#pragma once
// An embedded web page, hosted so that it looks and behaves like part of the
// program: no context menu, no script message boxes, no refresh, open, print
// or new-window keys, and only http and https addresses are opened. A page's
// script reaches the program only through the calls named with
// SetExternalCalls, as window.external.NAME().
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Control.h"

namespace platform::web {

// What a page's request for a new window does.
enum class NewWindowPolicy { SameView, SeparateWindow };

class WebBrowser : public platform::ui::Control {
public:
    // Called once the top-level document has loaded; `loaded` is false when
    // the load failed (the address could not be reached or answered badly).
    using LoadHandler = std::function<void(const std::string& address, bool loaded)>;
    // Called, after the press, for a right press in the page (client point).
    using RightPressHandler = std::function<void(platform::ui::Point point)>;

    WebBrowser();
    ~WebBrowser() override;

    // Loads an http or https address; false, and nothing changes, for any
    // other address.
    bool Navigate(const std::string& address);
    // Shows `html` (UTF-8) as a page of `baseAddress` (http or https), which
    // its relative links resolve against; false for any other base.
    bool LoadHtml(std::string_view html, const std::string& baseAddress);
    // The page's markup as the browser now holds it (UTF-8), handed over
    // once the browser has it; an empty text when there is no page.
    void RequestHtml(std::function<void(const std::string& html)> receiver) const;
    // What the page shows, without its markup (GBK), handed over as above.
    void RequestPlainText(std::function<void(const std::string& gbk)> receiver) const;

    void SetNewWindowPolicy(NewWindowPolicy policy);
    void SetLoadHandler(LoadHandler handler);
    void SetRightPressHandler(RightPressHandler handler);
    // Goes back in the browser's own history; false when there is nothing
    // before the page shown.
    bool GoBack();
    // The address last asked for, or the one the page went on to.
    std::string Address() const;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    NewWindowPolicy m_NewWindow = NewWindowPolicy::SameView;
    LoadHandler m_OnLoaded;
    RightPressHandler m_OnRightPress;
    std::string m_strPending;  // asked for before the widget existed
};

// True for an http or https address with a host and no blanks.
bool IsWebAddress(std::string_view address);
// True when the two texts name one address (escapes and letter case of the
// scheme and host aside), as a load handler's address and the one asked for.
bool SameWebAddress(std::string_view a, std::string_view b);

// The names a page's script may call as window.external.NAME(), compared
// case-sensitively, and what runs on the user-interface thread for each;
// every other name is missing. Only a top-level page whose address
// `mayCall` accepts is offered them. Set once at start-up for every page.
void SetExternalCalls(std::vector<std::string> names, std::function<void(const std::string& name)> handler,
                      std::function<bool(const std::string& address)> mayCall);
bool HasExternalCalls();
// The user-agent text every embedded page sends.
void SetUserAgent(std::string_view agent);

}  // namespace platform::web
