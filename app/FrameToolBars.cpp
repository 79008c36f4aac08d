// The tool bars: made with their buttons, their skin pictures, their
// drop-down menus, their switches and the keys that keep them.
#include "app/FrameToolBars.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/SkinImages.h"
#include "pages/PageMenus.h"
#include "platform/IniFile.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/ToolBar.h"

using namespace platform::ui;

namespace {

const std::vector<uint32_t> kSystemBarButtons = {33657, 33694, 33595, 32885, 33210, 33687};
const std::vector<uint32_t> kFunctionBarButtons = {32973, 33066, 32819, 33204, 33205, 32908};
const std::vector<uint32_t> kAnalysisBarButtons = {33612, 33613, 33614, 32931, 33659};
const std::vector<uint32_t> kTimeCycleBarButtons = {32916, 32917, 32918, 32920, 32919, 32914, 32944, 32945, 32946,
                                                   32947, 32915, 32948, 32949, 32950, 33062, 33661, 33061};
// NOTE: the draw bar's own buttons are the drawing tools', not written yet;
// it carries the palette switch.
const std::vector<uint32_t> kDrawBarButtons = {32819};

// Ids that SetUpDropDownButtons marks as drop-downs. They have to be in the button list of the
// same bar above, as 33595 and 33687 are in the system bar's.
constexpr uint32_t kSystemBarDropDowns[] = {33595, 33687};
constexpr uint32_t kAnalysisBarDropDowns[] = {33612, 33613, 33614};

// A missing key counts as 1, so a bar without a saved state starts shown.
bool BarKeyShown(const char* key) { return platform::ProfileGetInt("setup.ini", "TOOLBAR", key, 1) != 0; }

// The text form that BarKeyShown reads back as a number: "0" hides the bar at the next start and
// "1" shows it.
const char* Shown(const CSkinToolBar& bar) { return bar.IsShown() ? "1" : "0"; }

// The news pane's commands of the "PROCESS" popup.
Menu NewsProcessMenu() {
    return Menu({MenuItem::Command(33685, "新闻检索"), MenuItem::Command(33199, "新闻设置"),
                 MenuItem::Command(33664, "新闻滚动")});
}

}  // namespace

// Makes the five bars from one table, so a further bar needs a row here and a line in each of the
// two functions that write the shown state. The keys must match those in WriteShownKeys, or a bar
// would not come back as it was left.
bool CFrameToolBars::CreateBars(Window& parent, uint32_t barId) {
    struct Bar {
        CSkinToolBar& bar;
        const std::vector<uint32_t>& buttons;
        bool vertical;
        const char* key;
        uint32_t titleId;
        const char* title;
    } bars[] = {
        {m_wndSystemBar, kSystemBarButtons, false, "systemtoolbar", 31511, nullptr},
        {m_wndFunctionBar, kFunctionBarButtons, false, "functiontoolbar", 62107, nullptr},
        {m_wndAnalysisBar, kAnalysisBarButtons, false, "analysetoolbar", 0, "分析栏"},
        {m_wndTimeCycleBar, kTimeCycleBarButtons, false, "timecycletoolbar", 0,
         "时间周期栏"},
        {m_wndDrawBar, kDrawBarButtons, true, "drawtoolbar", 31512, nullptr},
    };
    for (Bar& b : bars) {
        // The first bar that fails ends the work; the bars before it stay made, and those after it
        // have no window, buttons or title.
        if (!b.bar.CreateBar(&parent, b.vertical, barId)) return false;
        b.bar.SetButtons(b.buttons);
        // A row carries either its own title or a string table id. The rows with a literal have id
        // 0, which is never loaded.
        b.bar.SetText(b.title ? std::string(b.title) : LoadResourceString(b.titleId));
        // NOTE: the bars start as the [TOOLBAR] keys of the last close left them.
        b.bar.SetShown(BarKeyShown(b.key));
    }
    return true;
}

// Gives the bars their disabled pictures from the fixed set and their normal ones from the skin.
// Both picture arrays are matched to the bars by position, so all three lists must keep the same
// order.
void CFrameToolBars::LoadBarImages(int skinType) {
    CSkinToolBar* bars[] = {&m_wndSystemBar, &m_wndFunctionBar, &m_wndAnalysisBar, &m_wndTimeCycleBar, &m_wndDrawBar};
    const BarImageSet fixed = FixedBarImages();
    const uint32_t disabled[] = {fixed.systemBar, fixed.functionBar, fixed.analysisBar, fixed.timeCycleBar,
                                 fixed.drawBar};
    const std::optional<BarImageSet> skin = SkinBarImages(skinType);
    for (int i = 0; i < 5; ++i) {
        // Clearing comes before any setting, so no picture of an earlier skin is left even when
        // the new skin has none.
        bars[i]->ClearImages();
        bars[i]->SetDisabledImages(disabled[i]);
    }
    // For a skin without pictures the bars keep just the disabled set from the loop above.
    if (!skin) return;
    const uint32_t normal[] = {skin->systemBar, skin->functionBar, skin->analysisBar, skin->timeCycleBar,
                               skin->drawBar};
    for (int i = 0; i < 5; ++i) bars[i]->SetNormalImages(normal[i]);
}

// Swaps the pictures on bars that already exist. A type above 8 returns before anything changes or
// repaints, a negative one counts as 0, and a type from 0 to 8 without a set of its own takes skin
// 0's.
void CFrameToolBars::ChangeToolIcon(int skinType) {
    if (skinType > 8) return;
    const std::optional<BarImageSet> skin = SkinBarImages(skinType < 0 ? 0 : skinType);
    // The argument of value_or is evaluated even when the skin was found, so skin 0 must have a
    // picture set in every case.
    const BarImageSet images = skin.value_or(*SkinBarImages(0));
    const BarImageSet fixed = FixedBarImages();
    // NOTE: the system bar's strip keeps its transparent colour as the other
    // bars' do; without the mask its first icons stand on grey squares.
    m_wndSystemBar.SetNormalImages(images.systemBar);
    m_wndDrawBar.SetNormalImages(images.drawBar);
    m_wndFunctionBar.SetNormalImages(images.functionBar);
    m_wndAnalysisBar.SetNormalImages(images.analysisBar);
    m_wndTimeCycleBar.SetNormalImages(images.timeCycleBar);
    // The hot pictures come from the fixed set, the one LoadBarImages uses for disabled buttons,
    // and so do not change with the skin.
    m_wndSystemBar.SetHotImages(fixed.systemBar);
    m_wndDrawBar.SetHotImages(fixed.drawBar);
    m_wndFunctionBar.SetHotImages(fixed.functionBar);
    m_wndAnalysisBar.SetHotImages(fixed.analysisBar);
    m_wndTimeCycleBar.SetHotImages(fixed.timeCycleBar);
    // One repaint at the end covers all the bars.
    m_Host.RepaintFrame();
}

// Finds the button's menu by the notice's command id and shows it under the button. The table
// holds functions, not menus, so a menu is built only when its button is pressed.
bool CFrameToolBars::ShowToolBarDropDown(const ToolBarDropDown& notice, Window& owner) {
    struct DropDown {
        uint32_t button;
        Menu (*menu)();
    };
    // NOTE: 33595's popup is shown empty, as its menu is emptied before it
    // shows; 33612's, the chart menu's 报价类型, names no items yet, so it
    // shows none.
    static constexpr DropDown kDropDowns[] = {{33595, [] { return Menu(std::vector<MenuItem>{}); }},
                                              {33687, NewsProcessMenu},
                                              {33613, WindowOperationsMenu},
                                              {33614, IndicatorsMenu}};
    for (const DropDown& dropDown : kDropDowns) {
        if (dropDown.button != notice.commandId) continue;
        // The notice names its sender by handle. A handle that does not lead to a ToolBar gives
        // false, and the caller sees the notice as not handled.
        auto* bar = dynamic_cast<ToolBar*>(Window::FromHandle(notice.header.from));
        if (!bar) return false;
        // The button's rectangle is in the bar's own coordinates, while the menu is placed on the
        // screen. The lower left corner is converted, so the menu hangs from the button's left
        // edge.
        const Rect button = bar->ButtonRect(dropDown.button);
        TrackPopupMenu(dropDown.menu(), bar->ClientToScreen(Point{button.left, button.bottom}), owner);
        return true;
    }
    return false;
}

// Returns a pointer to member rather than a bar, so one static lookup serves both RunBarCommand,
// which changes the bar, and the const UpdateBarCommand. The draw bar has no row, so neither of
// them reaches it.
CSkinToolBar CFrameToolBars::* CFrameToolBars::ToolBarOfCommand(uint32_t id) {
    struct Toggle {
        uint32_t id;
        CSkinToolBar CFrameToolBars::*bar;
    };
    static constexpr Toggle kToggles[] = {{ID_VIEW_TOOLBAR, &CFrameToolBars::m_wndSystemBar},
                                          {ID_FUNCTION_BAR, &CFrameToolBars::m_wndFunctionBar},
                                          {ID_ANALYSIS_BAR, &CFrameToolBars::m_wndAnalysisBar},
                                          {ID_TIME_CYCLE_BAR, &CFrameToolBars::m_wndTimeCycleBar}};
    for (const Toggle& toggle : kToggles)
        if (toggle.id == id) return toggle.bar;
    return nullptr;
}

bool CFrameToolBars::RunBarCommand(uint32_t id) {
    if (const auto member = ToolBarOfCommand(id)) {
        CSkinToolBar& bar = this->*member;
        bar.SetShown(!bar.IsShown());
        // NOTE: every toggle lays the bars out again: the tool bars share one
        // row that the frame places itself.
        m_Host.LayOutBars();
        return true;
    }
    return false;
}

void CFrameToolBars::RegisterCommands(platform::ui::CommandTable& table) {
    platform::ui::CommandSpans ids;
    for (uint32_t id : {ID_VIEW_TOOLBAR, ID_FUNCTION_BAR, ID_ANALYSIS_BAR, ID_TIME_CYCLE_BAR}) platform::ui::AddCommand(ids, id);
    // Both callbacks hold this object's address, so it has to outlive the table's use of them.
    table.Add({std::move(ids), [this](uint32_t id, uint32_t) { return RunBarCommand(id); },
               [this](CommandState& state) { return UpdateBarCommand(state); }, "tool bars"});
}

bool CFrameToolBars::UpdateBarCommand(CommandState& state) const {
    const auto member = ToolBarOfCommand(state.id);
    if (!member) return false;
    state.Enable(true);
    state.SetCheck((this->*member).IsShown());
    return true;
}

void CFrameToolBars::SetUpDropDownButtons() {
    for (uint32_t id : kSystemBarDropDowns) m_wndSystemBar.SetButtonDropDown(id);
    for (uint32_t id : kAnalysisBarDropDowns) m_wndAnalysisBar.SetButtonDropDown(id);
}

// A hidden bar is skipped and leaves no gap. With shown widths of 100 and 60 the first bar goes to
// 0 and the second to 101, one pixel apart. The result is the tallest bar's height, or 0 when none
// is shown.
int CFrameToolBars::LayOutRow(int top) {
    int left = 0;
    int rowHeight = 0;
    for (CSkinToolBar* bar : {&m_wndSystemBar, &m_wndFunctionBar, &m_wndAnalysisBar, &m_wndTimeCycleBar}) {
        if (!bar->IsShown()) continue;
        const Size size = bar->FittingSize();
        bar->Move(Rect::FromSize(left, top, size.width, size.height));
        left += size.width + 1;
        rowHeight = std::max(rowHeight, size.height);
    }
    return rowHeight;
}

// The bar is stretched to the space given but never made shorter than its buttons need. With top
// 30, bottom 500 and a fitting height of 200 it becomes 470 high; with bottom 130 it stays 200 and
// reaches past it. A hidden bar takes no width.
int CFrameToolBars::LayOutDrawBar(int top, int bottom) {
    if (!m_wndDrawBar.IsShown()) return 0;
    const Size size = m_wndDrawBar.FittingSize();
    m_wndDrawBar.Move(Rect::FromSize(0, top, size.width, std::max(size.height, bottom - top)));
    return size.width;
}

// Writes the same keys that CreateBars reads at the next start.
void CFrameToolBars::WriteShownKeys() const {
    platform::ProfileWriteString("setup.ini", "TOOLBAR", "drawtoolbar", Shown(m_wndDrawBar));
    platform::ProfileWriteString("setup.ini", "TOOLBAR", "systemtoolbar", Shown(m_wndSystemBar));
    platform::ProfileWriteString("setup.ini", "TOOLBAR", "functiontoolbar", Shown(m_wndFunctionBar));
    platform::ProfileWriteString("setup.ini", "TOOLBAR", "analysetoolbar", Shown(m_wndAnalysisBar));
    platform::ProfileWriteString("setup.ini", "TOOLBAR", "timecycletoolbar", Shown(m_wndTimeCycleBar));
}

// These keys are separate from those in setup.ini and have other names; CreateBars does not read
// them.
void CFrameToolBars::WriteRegistryShown() const {
    platform::AppProfileWriteString("deva", "draw bar", Shown(m_wndDrawBar));
    platform::AppProfileWriteString("deva", "system bar", Shown(m_wndSystemBar));
    platform::AppProfileWriteString("deva", "function bar", Shown(m_wndFunctionBar));
    platform::AppProfileWriteString("deva", "analyse bar", Shown(m_wndAnalysisBar));
    platform::AppProfileWriteString("deva", "timecycle bar", Shown(m_wndTimeCycleBar));
}
