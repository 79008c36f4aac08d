#pragma once
// The instruments of the ticker panes and the letters of the headline
// categories, as setup.ini [MARQUEE] keeps them: every item followed by ",".
#include <string>
#include <string_view>
#include <vector>

#include "common/CommaList.h"

struct tagALL_CODE_INFO;

inline constexpr int kTickerPaneCount = 3;

// The instruments of the codes that the store knows, in order.
std::vector<tagALL_CODE_INFO*> KnownTickerCodes(const std::vector<std::string>& codes);
// The known instruments of a [MARQUEE] "Market" value, every one of them:
// the panes show the first three, and the close writes them all back.
std::vector<tagALL_CODE_INFO*> TickerCodesFromList(std::string_view list);
// Tops the list up to three from "000001", "ZZ9001", "000300", skipping a
// default already listed or unknown to the store.
void TopUpTickerCodes(std::vector<tagALL_CODE_INFO*>& codes);
// The codes of the instruments, trimmed.
std::vector<std::string> TickerCodeTexts(const std::vector<tagALL_CODE_INFO*>& codes);

// The first character of every non-empty item of a [MARQUEE] "Newstype" value.
std::vector<char> NewsTypeLettersFromList(std::string_view list);
