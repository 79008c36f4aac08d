#pragma once
// A text cut at its line ends: "\n" or "\r\n", the ends not kept.
#include <string>
#include <string_view>
#include <vector>

// Every line, empty ones too; a text without a line end is one line.
std::vector<std::string> SplitLines(std::string_view text);
