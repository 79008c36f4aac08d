// The chart's steps through its cell's instruments, the page zoomed to the
// chart's cell and back, the time-sharing toggle of shortcut set 3, the
// escape from a home page, and the chart's own services of its menus: the
// self-select list and the alert list.
#include <optional>

#include "chart/ChartInput.h"
#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/ChartKind.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Messages.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

// The code shown when the cell's code list is empty.
constexpr const char* kCodeOfAnEmptyList = "00001";

bool IsQuoteTrendPage(ChartKind type) { return type == ChartKind::QuoteTrend; }
bool IsTimeSharingPageType(ChartKind type) { return type == ChartKind::TimeSharingDay; }

}  // namespace

void CDrawGraphView::PrevCode() {
    if (PageHost* host = TheChartServices().pageHost) host->PushPageHistory();
    OnPrevCode();
}

void CDrawGraphView::NextCode() {
    if (PageHost* host = TheChartServices().pageHost) host->PushPageHistory();
    OnNextCode();
}

void CDrawGraphView::OnPrevCode() { StepCode(-1); }
void CDrawGraphView::OnNextCode() { StepCode(1); }

void CDrawGraphView::StepCode(int step) {
    // NOTE: the text page has no page steps of its own: the key does nothing there.
    if (!IsBound() || !m_pCode || m_pCode->empty() || TextPageShown()) return;
    m_nCursorBar = -1;
    // The page around a chart pane steps its own list.
    if (Window* container = CompositeContainer()) {
        container->SendMessage(WM_KEYDOWN, step < 0 ? VK_PRIOR : VK_NEXT, 0);
        return;
    }
    const std::vector<std::string>* list = m_pTreeNode->CodeList();
    std::string next = list ? SteppedListCode(*list, *m_pCode, step) : std::string();
    if (next.empty()) next = kCodeOfAnEmptyList;
    // The list's codes are padded; the chart's code is not.
    while (!next.empty() && next.back() == ' ') next.pop_back();
    const bool changed = next != *m_pCode;
    if (changed) ClearViewCodes();
    LoadCode(next);
    if (changed && TheChartServices().requestHistory) TheChartServices().requestHistory(*this, 0);
}

void CDrawGraphView::OnZoomWindow() {
    WritePaceTrail("CDrawGraphView放大窗口");
    ZoomPage(true);
}

void CDrawGraphView::OnRestoreWindow() {
    WritePaceTrail("恢复窗口");
    ZoomPage(false);
}

void CDrawGraphView::ZoomPage(bool zoom) {
    if (!IsBound()) return;
    ChartServices& services = TheChartServices();
    CChartNode* root = m_pTreeNode->MutableRoot();
    if (!services.pageHost || !services.pageHost->IsOnShownPage(*root)) return;
    services.pageHost->PushPageHistory();
    services.pageHost->MarkPageModified();
    // NOTE: the page is built anew and this chart goes with its old frame;
    // nothing of it is touched after.
    services.pageHost->RebuildPage(*root, [root, zoom] { root->m_nZoom = zoom ? 1 : 0; });
}

bool CDrawGraphView::CanZoomWindow() const {
    if (!IsBound()) return false;
    const CChartNode* root = m_pTreeNode->Root();
    return root->m_nZoom == 0 && root->IsSplit();
}

void CDrawGraphView::ToggleZoomWindow() {
    if (!IsBound()) return;
    const CChartNode* root = m_pTreeNode->Root();
    if (root->m_nZoom != 0) return OnRestoreWindow();
    if (root->IsSplit()) OnZoomWindow();
}

void CDrawGraphView::OnKeyF10Command() {
    if (ShortcutSet() == 2) ToggleZoomWindow();
}

void CDrawGraphView::OnMaxRestoreButton() {
    if (AutoCycling() || !IsBound() || IsQuoteTrendPage(Kind())) return;
    m_pTreeNode->MakeActivePane();
    ToggleZoomWindow();
}

int CDrawGraphView::SwitchToIntraday() {
    if (!IsBound()) return 0;
    ChartServices& services = TheChartServices();
    CChartNode* root = m_pTreeNode->MutableRoot();
    CChartNode* active = m_pTreeNode->ActivePaneOfPage();
    const PaneChart rootPane = root->PaneOfChart();
    const PaneChart activePane = active ? active->PaneOfChart() : PaneChart{};
    const ChartKind activeType = activePane.variant ? ChartKind::None : activePane.kind;
    const bool ownVariant = Pane().variant;
    if (rootPane.cells == PageCells::Split && !(activeType == ChartKind::QuoteTrend || activeType == ChartKind::TimeSharingDay || activeType == ChartKind::TQTimeSharing || ownVariant))
        return 0;
    if (rootPane.kind == ChartKind::History || rootPane.kind == ChartKind::TickTrend) return 0;
    const bool byActive = rootPane.cells != PageCells::None;
    const ChartKind type = byActive ? activePane.kind : rootPane.kind;
    CChartNode* cell = byActive ? active : (active ? active : root);
    if (!cell || !services.switchScreen) return 1;
    if (IsTimeSharingPageType(type)) {
        WritePaceTrail("切换报价走势画面");
        RemoveFromDownLoadQueue();
        // NOTE: the page is built anew; nothing of this chart is touched after.
        services.switchScreen(*cell, ChartScreen::QuoteTrend);
        return 1;
    }
    if (IsQuoteTrendPage(type)) {
        std::string path;
        if (BuildScreenshotPath(path) && SaveScreenshot(path)) RegisterScreenshot();
        RemoveFromDownLoadQueue();
        services.switchScreen(*cell, ChartScreen::TimeSharing);
    }
    return 1;
}

bool CDrawGraphView::LeaveHomePage() {
    const ChartServices& services = TheChartServices();
    if (!services.currentPageName || !services.pageBack) return false;
    if (services.currentPageName().find("首页") == std::string::npos) return false;
    // NOTE: the page steps back and may take this chart with it; nothing of
    // it is touched after.
    services.pageBack();
    return true;
}

void CDrawGraphView::OnAddToCustom() {
    if (!IsBound() || !TheChartServices().addToSelfSelect) return;
    std::string entry = *m_pCode;
    if (entry.size() < 6) entry.resize(6, ' ');
    TheChartServices().addToSelfSelect(entry + ",");
}

void CDrawGraphView::OnSetAlert() {
    WritePaceTrail("设置预警商品");
    if (TheChartServices().showAlertList) TheChartServices().showAlertList();
}

void CDrawGraphView::OnIndexOverlay() {
    WritePaceTrail("指标叠加");
    if (AutoCycling()) return;
    const int set = ShortcutSet();
    if (set == 2 || set == 3) ToggleOverlay();
}

namespace {

constexpr int kMaxButtonSize = 20;

// The maximise button's image folder of each skin.
struct SkinFolder {
    int skin;
    const char* folder;
};
constexpr SkinFolder kMaxButtonFolders[] = {{0, "0"},  {1, "1"},  {2, "2"},  {3, "36"}, {4, "45"},
                                            {5, "45"}, {6, "36"}, {7, "0"},  {8, "0"}};

bool HidesMaxButton(ChartKind type) { return IsContainerChart(type); }

}  // namespace

void CDrawGraphView::CreateMaxButton() {
    const uint32_t style = WS_CHILD | BS_FLAT;
    const Rect client = ClientRect();
    if (!m_btnMax.Create(this, Rect::FromSize(client.right - kMaxButtonSize, 0, kMaxButtonSize, kMaxButtonSize),
                         style, ID_MAX_BUTTON))
        return;
    m_btnMax.SetText("放大/还原");
    UpdateMaxButton();
    m_btnMax.Show(ShowCommand::Hide);
}

void CDrawGraphView::PlaceMaxButton(int width, int height) {
    if (!m_btnMax.Exists() || width <= 0 || height <= 0) return;
    m_btnMax.Move(Rect::FromSize(width - kMaxButtonSize, 0, kMaxButtonSize, kMaxButtonSize));
    // NOTE: a chart bound to its page keeps the button hidden, as the
    // container pages' charts always do; its command still acts.
    if (IsBound() || HidesMaxButton(Kind())) m_btnMax.Show(ShowCommand::Hide);
}

std::string CDrawGraphView::MaxButtonImagePath() const {
    const CChartNode* root = m_pTreeNode ? m_pTreeNode->Root() : nullptr;
    const char* file = root && root->m_nZoom != 0 ? "restore.bmp" : root && root->IsSplit() ? "max.bmp" : "invalid.bmp";
    for (const SkinFolder& entry : kMaxButtonFolders)
        if (entry.skin == g_nSkinType) return std::string("IMAGE\\MaxButton\\") + entry.folder + "\\" + file;
    return file;
}

void CDrawGraphView::UpdateMaxButton() {
    if (!m_btnMax.Exists()) return;
    // NOTE: without its image file the button keeps its plain face.
    if (std::optional<Bitmap> image = Bitmap::LoadFile(MaxButtonImagePath())) m_btnMax.SetBitmaps(*image, *image);
}
