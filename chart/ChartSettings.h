#pragma once
// Program-wide values every chart reads. The chart's own switches are set by
// its commands; the skin, the bar-count mode and the scheme colours are set
// by the application shell and the page frame's colour schemes.
#include <cstdint>

#include "platform/ui/Color.h"

// Price-pane style: 0 candles, 1 open-high-low-close bars, 2 tower line,
// 3 close-price line.
extern int g_nBarStyle;
// The price pane's moving averages are drawn.
extern int g_bShowMA;
// The standard layouts include sub panes.
extern int g_bShowSubPanes;

// The skin type 1 to 8 (0 before the shell read it).
extern int g_nSkinType;
// 1: the chart shows the requested number of bars and derives their width;
// 0: it fits as many bars as the current pitch allows.
extern int g_bManualDisplayCount;
// 1: the views print in black on white; 0: in the screen's colours (the
// frame's "按屏幕颜色打印" flips it; kept as "printcol" between runs).
extern int g_bDefaultPrint;
// The colour scheme's chart background, grid and scale text, for the skin
// types without rules of their own.
extern platform::ui::ColorRef g_crChartBack;
extern platform::ui::ColorRef g_crChartGrid;
extern platform::ui::ColorRef g_crScaleText;
