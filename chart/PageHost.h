#pragma once
// What a page view asks of the page that holds it: whether the page is
// shown, its back history, its rebuild, a pane replaced or made active, its
// changed mark and its colours. The page book implements it; tests give a
// small fake.
#include <functional>
#include <vector>

#include "indicators/PageSlotColor.h"

namespace platform::ui {
class Window;
}  // namespace platform::ui

class CChartNode;

class PageHost {
public:
    virtual ~PageHost() = default;

    // False while the node's page is not the one shown. NOTE: one test by
    // node serves every page view: charts, boards, tick lists, day charts.
    virtual bool IsOnShownPage(const CChartNode& node) const = 0;
    // The page pushed on its back history before an in-place change.
    virtual void PushPageHistory() = 0;
    // The page of a root node built anew: its frame goes, `change` edits the
    // nodes, a new frame is made from the root. False, with nothing changed,
    // when no open page has that root.
    virtual bool RebuildPage(const CChartNode& root, const std::function<void()>& change) = 0;
    // The node's pane alone gets a new view in its place and size after
    // `change` edits the nodes; the rest of its page stays. False when no
    // open page holds the node or no new view could be made.
    virtual bool ReplacePane(CChartNode& node, const std::function<void()>& change) = 0;
    // A press on the view makes its pane the page's active one, which the
    // page's commands (periods, printing, titles) then reach.
    virtual void ActivatePane(const platform::ui::Window& view) = 0;
    // The shown page marked modified, so its template is written again.
    virtual void MarkPageModified() = 0;
    // The colours chosen on the parameter sheet put into the colour table of
    // the page frame that holds the view, which its charts then paint with.
    virtual void SetPageColors(const platform::ui::Window& view, const std::vector<PageSlotColor>& colors) = 0;
};
