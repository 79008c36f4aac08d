// A custom page's entry in the template classes, and the customer-service page.
#include <algorithm>

#include "app/AppServices.h"
#include "app/MainFrame.h"
#include "common/CommaList.h"
#include "platform/ui/CommandState.h"
#include "common/controls/PromptMessage.h"
#include "feed/AgentLoginResults.h"
#include "webpanels/DlgHtmlCS.h"
#include "platform/IniFile.h"

using namespace platform::ui;

namespace {

constexpr const char* kSetup = ".\\setup.ini";

}  // namespace

void CMainFrame::AddToTemplateClasses(int classIndex, const std::string& name) {
    if (classIndex == 3) return;
    const std::string entry = name + ".C";
    for (const char* key : {"Class1", "Class2", "Class3"}) {
        const std::string list = platform::ProfileGetString(kSetup, "TPT_CLASS", key, "", 1024);
        // NOTE: the entry is looked for as a whole item: found inside another
        // ("A.TPT.C" in "BA.TPT.C") it would never be added.
        const std::vector<std::string> items = SplitCommaTerminated(list);
        if (std::find(items.begin(), items.end(), entry) != items.end()) continue;
        platform::ProfileWriteString(kSetup, "TPT_CLASS", key, list + entry + ",");
    }
}

void CMainFrame::OpenOnlineService(Window* parent) {
    const std::string fallback = platform::ProfileGetString("server.ini", "WEB SITES", "OnlineService", "", 260);
    const std::string address = platform::ProfileGetString(".\\menu.ini", "HTML TRADE", "ONLINECS", fallback, 260);
    if (address.empty()) return PromptMessage("没有在线客服网址");
    CDlgHtmlCS::Open(parent, address);
}
