#pragma once
// The messages the Hong Kong screen's panes send to the screen.
#include <cstdint>

// wParam: a heap block whose first seven bytes hold a code; the screen frees it.
inline constexpr uint32_t WM_KELM_CODE_SELECTED = 0x1525;
inline constexpr uint32_t WM_KELM_HISTORY_PAGE = 0x1527;
inline constexpr uint32_t WM_KELM_QUOTE_PAGE = 0x1528;

// The screen acts only for instruments of this exchange text, and falls back
// to the first instrument of this exchange id.
inline constexpr const char* kHongKongExchangeText = "HKEX";
inline constexpr int kHongKongExchange = 23;
