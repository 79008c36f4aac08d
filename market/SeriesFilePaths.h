#pragma once
// Where the series files of an instrument live, and how their positions are
// written as time texts between the store and the history client.
#include <string>
#include <string_view>

#include "market/Records.h"

// "TIK\<market>\<code>.TIK" and its kin, below the install folder; market
// and code have their trailing blanks removed ("WH" when all blank). Empty
// when either part is empty or would leave its folder.
std::string SeriesFilePath(int kind, std::string_view market, std::string_view code);
// The folder of that file: "TIK\<market>".
std::string SeriesFolderPath(int kind, std::string_view market);

// "%d%02d%02d%02d%02d%02d" of a tick.
std::string TickTimeText(const TIK& tick);
// "%d%02d%02d%02d%02d00" of a minute, 30-minute or time-sharing bar.
std::string BarTimeText(const stock& bar);
// "%d%02d%02d000000" of a day bar.
std::string DayBarTimeText(const stock& bar);
