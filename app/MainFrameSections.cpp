// The frame's section bar follows the section whose pages the tabs hold.
#include "app/MainFrame.h"

#include <exception>

#include "common/LogWriters.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "chart/PageViewType.h"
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

void CMainFrame::OnOpenTimeChart() { OpenChartScreen(kTimeChart); }
void CMainFrame::OnOpenTrendChart() { OpenChartScreen(kTrendChart); }

void CMainFrame::OpenChartScreen(const ChartScreenCommand& command) {
    try {
        if (!IsTQRoot(m_PageBook.ShownRoot())) {
            // NOTE: the quote pages are the start section's.
            m_PageBook.OnSection(kStartSection);
            platform::ui::Window* view = m_PageBook.ActiveView();
            if (!view) return;
            view->PostMessage(command.message, 0, 0);
            if (!IsTQRoot(m_PageBook.ShownRoot())) return;
        }
        CTree* root = m_PageBook.ShownRoot();
        CChildFrame* page = m_PageBook.ShownFrame();
        if (!page) return;
        // NOTE: a composite page's chart is the view the keys reach.
        platform::ui::Window* shown = page->ActiveView();
        auto* chart = dynamic_cast<CDrawGraphView*>(shown);
        if (auto* container = dynamic_cast<CChartContainer*>(shown)) chart = container->Chart();
        if (chart) {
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

// NOTE: the frame's section numbers are the bar's indexes; sections past
// the bar's buttons repaint only its return and first-page buttons.
void CMainFrame::RedrawSectionTab(int section) { m_wndDlgBar.RepaintSection(section); }

void CMainFrame::SelectSectionTab(int section) { m_wndDlgBar.SelectSection(section); }
