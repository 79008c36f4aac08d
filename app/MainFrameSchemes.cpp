// What the colour schemes ask of the frame and its pages, and the page view
// type the colour and font dialogs open on.
#include "app/MainFrame.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "hkscreen/DlsFromView.h"
#include "lists/MyStockView.h"
#include "news/NewsView.h"
#include "pages/BlankView.h"
#include "pages/ChildFrame.h"
#include "pages/RealTimeView.h"
#include "pages/TikView.h"
#include "pages/TimeView.h"
#include "pages/TodayView.h"
#include "pages/Tree.h"
#include "pages/XGView.h"

using namespace platform::ui;

namespace {

// The page view type the colour and font dialogs open on, by the active
// view's class; 0 leaves the dialog's own choice.
template <class View>
bool Is(Window* view) {
    return dynamic_cast<View*>(view) != nullptr;
}

struct DialogViewKind {
    bool (*is)(Window* view);
    int viewType;
};
// First match in this order: the news view is a blank view too. The font
// dialog has no teletext fonts and opens its default for the form's 9.
constexpr DialogViewKind kDialogViewKinds[] = {
    {Is<CNewsView>, 3},  {Is<CBlankView>, 1},   {Is<CMyStockView>, 2}, {Is<CDrawGraphView>, 6},
    {Is<CRealTimeView>, 5}, {Is<CXGView>, 7},   {Is<CTodayView>, 8},   {Is<CDlsFromView>, 9},
    {Is<CTikView>, 18},  {Is<CTimeView>, 19},
};

int DialogViewType(Window* view) {
    for (const DialogViewKind& kind : kDialogViewKinds)
        if (kind.is(view)) return kind.viewType;
    return 0;
}

}  // namespace

PageSchemeLinks CMainFrame::SchemeLinks() {
    PageSchemeLinks links;
    links.shownFrame = [this] { return m_PageBook.ShownFrame(); };
    links.shownRoot = [this] { return m_PageBook.ShownRoot(); };
    links.shownPage = [this] { return m_PageBook.CurrentPageRecord(); };
    links.pages = [this] {
        std::vector<CTreeList*> pages;
        for (const auto& page : m_PageBook.Pages()) pages.push_back(page.get());
        return pages;
    };
    links.markShownChanged = [this] { m_PageBook.SetShownModify(1); };
    links.repaintPageTabs = [this] { m_wndTabStatus.Tabs().Invalidate(true); };
    links.skin = [this] { return m_nSkinType; };
    links.setSkin = [this](int skin) {
        m_nSkinType = skin;
        g_nSkinType = skin;
        m_ToolBars.ChangeToolIcon(skin);
    };
    links.schemeApplied = [this] { m_TitleBox.Place(); };
    links.dialogViewType = DialogViewType;
    links.dialogOwner = this;
    return links;
}
