#pragma once
// 抬头设置 on a chart: the titles its quote strip shows, chosen in the
// column-title dialog as a quote list's columns are.
class CDrawGraphView;
class CPageBook;

// False when the chart shows no page node of its own. On OK the page's
// history is pushed, the node takes the chosen titles (the strip from its
// first one) and the page is marked modified.
bool EditChartStripTitles(CDrawGraphView& chart, CPageBook& pages);
