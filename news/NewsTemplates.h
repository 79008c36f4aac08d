#pragma once
// The category selections the news dialogs start from: every big category
// of newsType.dat with the 26 generic sub-categories, all unselected; and
// the names newsType.dat gives the sub-categories it lists.
#include <map>
#include <string>
#include <vector>

#include "pages/Tree.h"

// Empty when newsType.dat cannot be read.
std::vector<tagBigNewsCategory> BuildFullCategoryList();
// Two-letter code (big, sub) to display name, from newsType.dat's lines
// "code,name,"; empty when the file cannot be read.
std::map<std::string, std::string> NewsSubCategoryNames();
