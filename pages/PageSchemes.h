#pragma once
// The colour schemes' owner in the frame: the nine scheme commands check the
// item of the skin in use; a scheme recolours every open page and repaints
// the shown one, the page colour dialog (32864) and the font dialog (32841)
// the shown page.
#include <functional>
#include <vector>

#include "platform/ui/CommandTable.h"
#include "platform/ui/Window.h"

class CChildFrame;
class CTree;
class CTreeList;

// What the schemes ask of the pages and the frame above them.
struct PageSchemeLinks {
    // The shown page's frame, root and record; null while there is none.
    std::function<CChildFrame*()> shownFrame;
    std::function<CTree*()> shownRoot;
    std::function<CTreeList*()> shownPage;
    // Every open page's record.
    std::function<std::vector<CTreeList*>()> pages;
    // The shown page marked changed.
    std::function<void()> markShownChanged;
    std::function<void()> repaintPageTabs;
    // The skin in use, and the frame told of a new one (its bars, its title box).
    std::function<int()> skin;
    std::function<void(int skin)> setSkin;
    std::function<void()> schemeApplied;
    platform::ui::Window* dialogOwner = nullptr;  // Not owned.
};

class CPageSchemes {
public:
    static constexpr uint32_t ID_STOCK_COLOR = 32864;
    static constexpr uint32_t ID_FONT_STOCK = 32841;

    explicit CPageSchemes(PageSchemeLinks links) : m_Links(std::move(links)) {}
    void RegisterCommands(platform::ui::CommandTable& table);
    bool RunColorCommand(uint32_t id);
    bool UpdateSchemeCommand(platform::ui::CommandState& state) const;
    void ApplyScheme(int skin);
    void OnStockColor();
    void OnFontStock();

private:
    // The window a colour or font change repaints on the shown page: its
    // active view when one pane fills it, else its root pane's window
    // (the tabs repainted too when `withTabs`). Null, told, when none.
    platform::ui::Window* PageWindowToRefresh(bool withTabs);

    PageSchemeLinks m_Links;
};
