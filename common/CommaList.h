#pragma once
// Lists kept as text where every item is followed by ",".
#include <string>
#include <string_view>
#include <vector>

// The items that are followed by a comma; text after the last comma is not one.
std::vector<std::string> SplitCommaTerminated(std::string_view list);
// Each item followed by ",".
std::string JoinCommaTerminated(const std::vector<std::string>& items);
