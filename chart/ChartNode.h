#pragma once
// What a chart view reads of the page node it is bound to. The page
// templates' node (CTree) carries these fields among its own; the chart
// knows no more of it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/ChartKind.h"
#include "platform/ui/Font.h"

class CDrawViewInfo;

class CChartNode {
public:
    virtual ~CChartNode() = default;

    bool IsRoot() const { return m_pParent == nullptr; }
    // The page node's column titles, which the chart's quote strip shows.
    virtual const std::vector<std::string>* ColumnTitles() const { return nullptr; }
    // The titles the quote strip shows: the node's column titles, or the
    // usual ones while it has none (the shipped charts carry none, and a
    // strip of no titles is an empty band).
    const std::vector<std::string>& StripTitles() const {
        static const std::vector<std::string> usual = {"代码",   "最新价", "涨跌",   "涨跌幅", "买卖气",
                                                       "开盘价", "最高价", "最低价", "昨收价", "成交量"};
        const std::vector<std::string>* titles = ColumnTitles();
        return titles && !titles->empty() ? *titles : usual;
    }
    // True for the page's active pane.
    virtual bool IsActivePane() const { return false; }
    // The codes of the pane, each blank-padded to six characters.
    virtual const std::vector<std::string>* CodeList() const { return nullptr; }
    // True for a node split into two sub-trees.
    virtual bool IsSplit() const { return false; }
    // The pane becomes the page's active one; the old active pane no longer is.
    virtual void MakeActivePane() {}
    // The page's active pane, null when none is.
    virtual CChartNode* ActivePaneOfPage() { return nullptr; }
    // The pane now shows this instrument: its code (at most six characters
    // kept) and price decimals, as the page's template stores them.
    virtual void TakeCode(std::string_view /*code*/, int /*decimals*/) {}
    // What the pane is to the chart. The page node answers from its view
    // type; a node of no page is a history chart's.
    virtual PaneChart PaneOfChart() const { return {ChartKind::History}; }
    // The pane shows `screen` once its page is built anew.
    virtual void ShowInstead(ChartScreen /*screen*/) {}
    CChartNode* MutableRoot() {
        CChartNode* node = this;
        while (node->m_pParent) node = node->m_pParent;
        return node;
    }
    const CChartNode* Root() const {
        const CChartNode* node = this;
        while (node->m_pParent) node = node->m_pParent;
        return node;
    }
    // The quote strip starts `step` titles further on (+1 or -1); false at
    // either end: the first title and the last one.
    bool StepFirstTitle(int step) {
        const int count = static_cast<int>(StripTitles().size());
        const int next = m_nFirstTitle + step;
        if (step > 0 ? next > count - 1 : next < 0) return false;
        m_nFirstTitle = next;
        return true;
    }

    // The view type's number in the page files, the page layer's to read;
    // 6, a history chart's, until a page sets it.
    int32_t m_nPageViewType = 6;
    CDrawViewInfo* m_pViewInfo = nullptr;  // Not owned: the page's.
    CChartNode* m_pParent = nullptr;       // Not owned.
    platform::ui::Font m_lfFont;           // the node's font
    uint8_t m_byScrollBar = 1;             // the node's copy of the chart's scroll-bar switch
    // Not kept in the template: the titles the quote strip skips.
    int32_t m_nFirstTitle = 0;
    // On the root node: non-zero while the page is zoomed to one cell, and
    // 1 when the page's codes are not subscribed again.
    int32_t m_nZoom = 0;
    uint8_t m_byNoResubscribe = 0;
    // Not kept in the template: the list that "返回" goes back to, 1 the
    // metals list, 2 the oil list, any other the quote list.
    int32_t m_nListKind = 0;
};
