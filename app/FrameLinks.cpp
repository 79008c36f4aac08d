#include "app/FrameLinks.h"

#include <string>

#include "account/LoginSequence.h"
#include "app/AppServices.h"
#include "app/MainFrame.h"
#include "chart/DrawGraphView.h"
#include "platform/ui/Messaging.h"

void LinkFrameServices(CMainFrame& frame, ShownPageLinks page) {
    ChartServices& chart = TheChartServices();
    chart.writePaceLog = [](const std::string& text) { WritePaceLog(text); };
    chart.collectViewCodes = [&frame](const CChartNode& node) { frame.CollectNodeCodes(node); };
    chart.collectPageCodes = [&frame](const CChartNode& root) { frame.CollectRootCodes(root); };
    chart.isOnShownPage = std::move(page.isOnShownPage);
    chart.pushPageHistory = std::move(page.pushPageHistory);
    chart.isAutoCycling = [&frame] { return frame.m_bAutoCycle != 0; };
    chart.clearBarHot = [&frame] { frame.ClearBarHot(); };
    chart.openKeyboardWizard = [&frame](char character) {
        frame.ShowKeyboardWizard();
        frame.TypeToKeyboardWizard(character);
    };
    chart.quickAlert = [&frame](const std::string& code) { frame.OnQuickAlert(code); };
    chart.rebuildPage = [&frame](const CChartNode& root, const std::function<void()>& change) {
        return frame.RebuildPage(root, change);
    };
    // The login runs on a worker: the name reaches the frame on its own thread.
    CLoginSequence::SetNickNameDisplay([&frame, handle = frame.Handle()](const std::string& account) {
        platform::ui::PostToUiThread([&frame, handle, account] {
            if (platform::ui::IsWindow(handle)) frame.ShowNickName(account);
        });
    });
}

void UnlinkFrameServices() {
    ChartServices& chart = TheChartServices();
    chart.writePaceLog = nullptr;
    chart.collectViewCodes = nullptr;
    chart.collectPageCodes = nullptr;
    chart.isOnShownPage = nullptr;
    chart.pushPageHistory = nullptr;
    chart.isAutoCycling = nullptr;
    chart.clearBarHot = nullptr;
    chart.openKeyboardWizard = nullptr;
    chart.quickAlert = nullptr;
    chart.rebuildPage = nullptr;
    CLoginSequence::SetNickNameDisplay(nullptr);
}
