// What the colour schemes ask of the frame and its pages.
#include "app/MainFrame.h"
#include "chart/ChartSettings.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"

using namespace platform::ui;

// The links capture the frame and look up its state when called, so they follow page changes but
// must not be used after the frame is gone.
PageSchemeLinks CMainFrame::SchemeLinks() {
    PageSchemeLinks links;
    links.shownFrame = [this] { return m_PageBook.ShownFrame(); };
    links.shownRoot = [this] { return m_PageBook.ShownRoot(); };
    links.shownPage = [this] { return m_PageBook.CurrentPageRecord(); };
    links.pages = [this] {
        std::vector<CTreeList*> pages;
        // These are borrowed pointers; the page book keeps the pages.
        for (const auto& page : m_PageBook.Pages()) pages.push_back(page.get());
        return pages;
    };
    links.markShownChanged = [this] { m_PageBook.SetShownModify(1); };
    links.repaintPageTabs = [this] { m_wndTabStatus.Tabs().Invalidate(true); };
    links.skin = [this] { return m_nSkinType; };
    links.setSkin = [this](int skin) {
        // The member and the global change together, before the icons; the member is what
        // OnDestroy writes to setup.ini.
        m_nSkinType = skin;
        g_nSkinType = skin;
        m_ToolBars.ChangeToolIcon(skin);
    };
    links.schemeApplied = [this] { m_TitleBox.Place(); };
    links.dialogOwner = this;
    return links;
}
