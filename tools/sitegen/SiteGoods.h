#pragma once
// The Hong Kong goods files of the install folder's CODE folder: reference
// data of the goods the feed's Hong Kong records update (BasicContent.dat,
// rtrpt032.dat) and the broker names of their queues (EconomyName.dat).
// GBK text, CR LF lines.
#include <vector>

#include "tools/sitegen/SiteFiles.h"

std::vector<SiteFile> HongKongGoodsFiles();
