// The in-place switch of the shown page's active pane to a news
// view, the support/resistance table, the economic calendar or a web page:
// the node takes its new view type and settings and its view is replaced in
// its place, the page as it was put on its history.
#include "app/FrameCommandSpans.h"
#include "app/PageBook.h"
#include "news/NewsCategoryTable.h"

#include <cstring>

#include "app/AppServices.h"
#include "app/MainMenu.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "market/AllCodeInfo.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "news/SetNewsType33.h"
#include "pages/ChildFrame.h"
#include "pages/PageMenus.h"
#include "pages/PageTemplate.h"
#include "pages/PageViews.h"
#include "pages/PaneSwitch.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

namespace {

struct SwitchCommand {
    uint32_t id;
    int target;  // the page view type switched to
    int webIndex;
    const char* trail;  // null: none
};
constexpr SwitchCommand kSwitchCommands[] = {
    {32883, PageViewType::News, -1, "CChildFrame切换到新闻视图"},
    {33186, PageViewType::SupportResistance, -1, "CChildFrame切换支持阻力线"},
    {33187, PageViewType::EconomicCalendar, -1, "CChildFrame切换财经月历"},
    {33225, PageViewType::WebPage, 0, nullptr}, {33226, PageViewType::WebPage, 1, nullptr},
    {33227, PageViewType::WebPage, 2, nullptr}, {33228, PageViewType::WebPage, 3, nullptr},
    {33229, PageViewType::WebPage, 4, nullptr}, {33230, PageViewType::WebPage, 5, nullptr},
    {33231, PageViewType::WebPage, 6, nullptr}, {33232, PageViewType::WebPage, 7, nullptr},
    {33233, PageViewType::WebPage, 8, nullptr}, {33234, PageViewType::WebPage, 9, nullptr},
};
// Fixed news and the HK screen: offered, never enabled, switching nothing.
constexpr uint32_t kNeverEnabled[] = {33055, 33653};

bool IsComposite(int viewType) { return viewType == PageViewType::RealTime || viewType == PageViewType::Tick || viewType == PageViewType::TimeSharing; }

PanePlacement PlacementOf(const CTree& root) {
    if (root.IsLeaf()) return PanePlacement::Single;
    return root.m_nZoom != 0 ? PanePlacement::Zoomed : PanePlacement::Split;
}

// Stops the tick collection of the pane's instrument; false when the
// instrument is not in the store.
bool StopTickCollection(const CTree& node) {
    const std::string code = node.m_nPageViewType == PageViewType::QuoteBoard || !node.DrawViewInfo()
                                 ? std::string(node.m_szCode, strnlen(node.m_szCode, sizeof node.m_szCode))
                                 : node.DrawViewInfo()->m_strCode;
    tagALL_CODE_INFO* info = FindCodeInfo(code);
    if (!info) return false;
    if (info->m_nTickRingOn == 1) {
        info->m_nTickRingOn = 0;
        info->m_TickRing.Reset();
    }
    return true;
}

}  // namespace

bool CPageBook::RunPaneSwitchCommand(uint32_t id) {
    if (id == page_cmd::kAddInfoView) {
        OnAddInfoView();
        return true;
    }
    for (size_t i = 0; i < std::size(kNewsWordItems); ++i)
        if (kNewsWordItems[i].id == id) {
            OnNewsWord(i);
            return true;
        }
    for (uint32_t never : kNeverEnabled)
        if (never == id) return true;
    for (const SwitchCommand& command : kSwitchCommands)
        if (command.id == id) {
            if (command.trail) WritePaceLog(command.trail);
            // The news, support and calendar switches leave no data tip behind.
            if (command.target != PageViewType::WebPage && m_pCurFrame) m_pCurFrame->HideChartTip();
            SwitchActivePane(command.target, command.webIndex);
            return true;
        }
    return false;
}

bool CPageBook::UpdatePaneSwitchCommand(CommandState& state) {
    for (const NewsWordItem& item : kNewsWordItems)
        if (item.id == state.id) {
            state.Enable(true);
            return true;
        }
    for (uint32_t never : kNeverEnabled)
        if (never == state.id) {
            state.Enable(false);
            return true;
        }
    const SwitchCommand* command = nullptr;
    for (const SwitchCommand& each : kSwitchCommands)
        if (each.id == state.id) command = &each;
    if (!command) return false;
    if (command->target == PageViewType::WebPage) {
        state.Enable(true);
        return true;
    }
    // Without an active pane the state stays as it is; a pane that already
    // shows the target's view offers no switch to it.
    const CTree* active = m_pCurRoot ? SearchActive(m_pCurRoot) : nullptr;
    if (active) state.Enable(active->m_nPageViewType != command->target);
    return true;
}

bool CPageBook::SwitchActivePane(int target, int webIndex) {
    CTree* active = m_pCurRoot ? SearchActive(m_pCurRoot) : nullptr;
    if (!active || !m_pCurFrame) return false;
    const int type = active->m_nPageViewType;
    // A composite pane goes to the table or the calendar from its chart only.
    const bool fromChart = dynamic_cast<CDrawGraphView*>(m_pCurFrame->ActiveView()) != nullptr;
    if (IsComposite(type) && target != PageViewType::News && target != PageViewType::WebPage && !fromChart)
        return false;
    const PanePlacement placement = PlacementOf(*m_pCurRoot);
    const std::optional<std::string> model =
        target == PageViewType::News ? ReadTemplateFile("TPT\\NewsModel.ntpt") : std::nullopt;
    // NOTE: all the new settings are worked out before anything changes: a
    // missing news model leaves the pane's type and view as they were, and a
    // switch that changes nothing takes no history image.
    const std::optional<PaneSwitchFields> fields = PreparedSwitch(*active, target, webIndex, placement, model);
    if (!fields) {
        WriteDownLoadLog("切换视图: 没有新闻模板文件 TPT\\NewsModel.ntpt");
        return false;
    }
    return ApplyPaneSwitch(*active, *fields, target != PageViewType::WebPage, true);
}

bool CPageBook::ApplyPaneSwitch(CTree& active, const PaneSwitchFields& fields, bool stopsTicks, bool keepsHistory) {
    const PaneSwitchFields before = PaneSwitchFields::Of(active);
    if (fields == before) return false;
    if (stopsTicks && FollowsTicks(active.m_nPageViewType) && !StopTickCollection(active)) return false;
    CTreeList* page = CurrentPageRecord();
    if (!page) {
        PromptMessage(LoadResourceString(61607));
        return false;
    }
    const size_t images = page->BackCount();
    if (keepsHistory) PushPageHistory(0);
    fields.ApplyTo(active);
    if (!m_pCurFrame->ReplaceView(active)) {
        before.ApplyTo(active);
        if (page->BackCount() > images) page->PopBack();
        return false;
    }
    page->m_bModify = 1;
    m_bModify = 1;
    return true;
}

void CPageBook::OnAddInfoView() {
    CTree* active = m_pCurRoot ? SearchActive(m_pCurRoot) : nullptr;
    if (!active || !m_pCurFrame) return;
    // NOTE: the pane keeps its templates while the model is read: a missing
    // model leaves it as it was.
    const std::optional<std::string> model = ReadTemplateFile("TPT\\NewsModel.ntpt");
    const std::vector<tag_news_template> templates =
        model ? NewsModelTemplates(*model) : std::vector<tag_news_template>{};
    if (templates.empty()) {
        WriteDownLoadLog("新增资讯: 没有新闻模板文件 TPT\\NewsModel.ntpt");
        return;
    }
    std::string names;
    for (const tag_news_template& each : templates) names += each.m_strName + ",";
    CSetNewsType33 dialog;
    dialog.SetSelection(names);
    if (dialog.DoModal() != IDOK) return;
    std::vector<std::string> choice;
    dialog.GetSelection(choice);
    std::vector<tagBigNewsCategory> categories;
    CopyNewsCategories(categories);
    const std::optional<PaneSwitchFields> fields =
        PreparedCompactNews(*active, PlacementOf(*m_pCurRoot), model, choice, categories);
    // No history image is taken for this switch.
    if (fields) ApplyPaneSwitch(*active, *fields, true, false);
}

void CPageBook::OnNewsWord(size_t index) {
    if (!m_pCurFrame || index >= std::size(kNewsWordItems)) return;
    const Menu& bar = m_pCurFrame->PageMenu();
    const Menu* popup = bar.SubMenu(CChildFrame::FindMenuItem(bar, kNewsWordMenu));
    const int position = static_cast<int>(index);
    const std::string text = popup && position < popup->ItemCount() ? popup->ItemText(position) : std::string();
    if (text.empty()) return;
    SetActiveNewsView(kNewsWordItems[index].wordIsItemText ? text : kNewsWordItems[index].text);
}

bool CPageBook::SetActiveNewsView(const std::string& word) {
    CTree* active = m_pCurRoot ? SearchActive(m_pCurRoot) : nullptr;
    if (!active || !m_pCurFrame) return false;
    const std::optional<PaneSwitchFields> fields =
        PreparedWordNews(*active, PlacementOf(*m_pCurRoot), ReadTemplateFile("TPT\\NewsModel.ntpt"), word);
    if (!fields) {
        WriteDownLoadLog("切换视图: 没有新闻模板文件 TPT\\NewsModel.ntpt");
        return false;
    }
    // No trail and no history image for this switch.
    return ApplyPaneSwitch(*active, *fields, false, false);
}

void AddPaneSwitchCommandSpans(platform::ui::CommandSpans& spans) {
    for (const NewsWordItem& item : kNewsWordItems) platform::ui::AddCommand(spans, item.id);
    platform::ui::AddCommand(spans, page_cmd::kAddInfoView);
    for (uint32_t never : kNeverEnabled) platform::ui::AddCommand(spans, never);
    platform::ui::AddCommandRows(spans, kSwitchCommands, [](const SwitchCommand& command) { return command.id; });
}
