#pragma once
// The intraday chart's horizontal paging: a page moves by one bar less than
// the visible span, so one bar stays in view.

struct VisibleBars {
    int first = 0;
    int last = 0;
};

class CSrcollBar_Today {
public:
    // False, nothing changed, when the view already starts at bar 0.
    static bool PageLeft(VisibleBars& bars);
    // False, nothing changed, when the view already ends at the bar count.
    static bool PageRight(VisibleBars& bars, int barCount);
};
