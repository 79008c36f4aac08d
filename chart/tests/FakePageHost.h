#pragma once
// A page host for the views' tests: a node is on the shown page while
// `shown` says so (or, with `shownRoot`, while its root is that one); each
// request is counted; a rebuild or a pane replacement runs its change and
// succeeds while `pageOpen`, else changes nothing.
#include <vector>

#include "chart/ChartNode.h"
#include "chart/PageHost.h"
#include "chart/ViewServices.h"

class FakePageHost final : public PageHost {
public:
    // Lent to the views for its lifetime.
    FakePageHost() { TheChartServices().pageHost = this; }
    ~FakePageHost() override { TheChartServices().pageHost = nullptr; }
    FakePageHost(const FakePageHost&) = delete;
    FakePageHost& operator=(const FakePageHost&) = delete;

    bool IsOnShownPage(const CChartNode& node) const override { return shownRoot ? node.Root() == shownRoot : shown; }
    void PushPageHistory() override { ++pushes; }
    bool RebuildPage(const CChartNode& root, const std::function<void()>& change) override {
        ++rebuilds;
        rebuiltRoot = &root;
        if (pageOpen) change();
        return pageOpen;
    }
    bool ReplacePane(CChartNode&, const std::function<void()>& change) override {
        ++replaced;
        if (pageOpen) change();
        return pageOpen;
    }
    void ActivatePane(const platform::ui::Window&) override { ++activated; }
    void MarkPageModified() override { ++modified; }
    void SetPageColors(const platform::ui::Window&, const std::vector<PageSlotColor>& colors) override {
        handedColors.push_back(colors);
    }

    bool shown = true;
    const CChartNode* shownRoot = nullptr;
    bool pageOpen = true;
    int pushes = 0;
    int rebuilds = 0;
    const CChartNode* rebuiltRoot = nullptr;
    int replaced = 0;
    int activated = 0;
    int modified = 0;
    std::vector<std::vector<PageSlotColor>> handedColors;
};
