#pragma once
// The palette's messages to the main frame and the frame's to each chart.
#include <cstdint>

inline constexpr uint32_t WM_DRAWTOOL_CLOSED = 5428;  // wParam 1: end the tool in every chart
inline constexpr uint32_t WM_DRAWTOOL_STYLE = 5429;   // wParam 0 line style, 1 colour changed
inline constexpr uint32_t WM_DRAWTOOL_RESET = 5430;   // end the placement and repaint
