// The page book's screens of the sections: the live section, and the
// time-sharing and trend screens opened by the quote section's grid or, on
// the TQ page, by its charts.
#include "app/MainFrameIds.h"
#include "app/PageBook.h"

#include <exception>

#include "account/LoginState.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "platform/IniFile.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "pages/ChartContainer.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/Messages.h"
#include "platform/ui/VirtualKeys.h"

// What 33770 and 33771 differ in.
struct ChartScreenCommand {
    const char* name;        // for the log line
    uint32_t message;        // to the quote section's grid
    bool keyOnTimeSharing;   // a TQ page's chart gets F5 when its active cell is (true) or is not (false) a time-sharing page
    int chartCell;           // the TQ chart whose double click opens the screen
};
namespace {

constexpr int kLiveSection = 15;

// The notice of the live section for an account without its right; the
// service's number is server.ini [SERVICE] Phone.
std::string PaidModuleNotice() {
    const std::string phone = platform::ProfileGetString("server.ini", "SERVICE", "Phone", "", 64);
    std::string notice = "直播为收费模块，您的账号尚未开通。";
    notice += phone.empty() ? "请联系客服开通。" : "请致电客服开通：" + phone;
    return notice;
}

constexpr ChartScreenCommand kTimeChart{"CMainFrame::OnOpenTimeChart", WM_OPEN_TIME_CHART, false, PageViewType::TQTimeSharingChart};
constexpr ChartScreenCommand kTrendChart{"CMainFrame::OnOpenTrendChart", WM_OPEN_TREND_CHART, true, PageViewType::TQDayChart};

CTree* LeafOfType(CTree* root, int type) {
    CTree* found = nullptr;
    ForEachNode(root, [&](CTree& node) {
        if (!found && node.IsLeaf() && node.m_nPageViewType == type) found = &node;
    });
    return found;
}

bool IsTQRoot(const CTree* root) { return root && root->m_nPageViewType == PageViewType::TQRoot; }

}  // namespace

void CPageBook::OnOpenTimeChart() { OpenChartScreen(kTimeChart); }
void CPageBook::OnOpenTrendChart() { OpenChartScreen(kTrendChart); }

void CPageBook::OpenChartScreen(const ChartScreenCommand& command) {
    try {
        if (!IsTQRoot(ShownRoot())) {
            // NOTE: the quote pages are the start section's.
            OnSection(MainFrameIds::kStartSection);
            platform::ui::Window* view = ActiveView();
            if (!view) return;
            view->PostMessage(command.message, 0, 0);
            if (!IsTQRoot(ShownRoot())) return;
        }
        CTree* root = ShownRoot();
        CChildFrame* page = ShownFrame();
        if (!page) return;
        // NOTE: a composite page's chart is the view the keys reach.
        platform::ui::Window* shown = page->ActiveView();
        PaneView* pane = PaneViewOf(shown);
        if (CDrawGraphView* chart = pane ? pane->ChartOfPane() : nullptr) {
            const CTree* active = SearchActive(root);
            const bool onTimeSharing = active && active->m_nPageViewType == PageViewType::TimeSharing;
            if (onTimeSharing == command.keyOnTimeSharing) chart->SendMessage(platform::ui::WM_KEYDOWN, platform::ui::VK_F5, 0);
            return;
        }
        // NOTE: the TQ layout's chart of the screen, found by its type, gets
        // the double click a person would give it.
        CTree* cell = LeafOfType(root, command.chartCell);
        platform::ui::Window* view = cell ? page->ViewOf(cell) : nullptr;
        if (!view) return;
        const platform::ui::Rect client = view->ClientRect();
        view->PostMessage(platform::ui::WM_LBUTTONDBLCLK, platform::ui::MK_LBUTTON,
                          platform::ui::MakeLParam(client.Width() / 2, client.Height() / 2));
    } catch (const std::exception& error) {
        WriteDroppedError(command.name, error);
    }
}

void CPageBook::OnLiveSection() {
    try {
        if (UserTypeFlag == 1) {
            OnSection(kLiveSection);
            return;
        }
        if (g_bGuestLogin) {
            PromptMessage("您是游客登录，请关闭软件，用正式账号登录！");
            return;
        }
        PromptMessage(PaidModuleNotice());
    } catch (const std::exception& error) {
        WriteDroppedError("CMainFrame::OnLiveSection", error);
    }
}

void CPageBook::RegisterSectionCommands(platform::ui::CommandTable& table) {
    struct SectionCommand {
        uint32_t id;
        void (*run)(CPageBook& book);
    };
    static constexpr SectionCommand kSections[] = {
        {MainFrameIds::ID_SECTION_9, [](CPageBook& book) { book.OnSection(9); }},
        {MainFrameIds::ID_SECTION_1, [](CPageBook& book) { book.OnSection(1); }},
        {MainFrameIds::ID_SECTION_12, [](CPageBook& book) { book.OnSection(12); }},
        {MainFrameIds::ID_SECTION_5, [](CPageBook& book) { book.OnSection(5); }},
        {MainFrameIds::ID_SECTION_0, [](CPageBook& book) { book.OnSection(0); }},
        {MainFrameIds::ID_SECTION_10, [](CPageBook& book) { book.OnSection(10); }},
        {MainFrameIds::ID_LIVE_SECTION, [](CPageBook& book) { book.OnLiveSection(); }},
        {MainFrameIds::ID_OPEN_TIME_CHART, [](CPageBook& book) { book.OnOpenTimeChart(); }},
        {MainFrameIds::ID_OPEN_TREND_CHART, [](CPageBook& book) { book.OnOpenTrendChart(); }},
    };
    table.Add(platform::ui::StepRow(*this, kSections, nullptr, "page book: sections"));
}
