#pragma once
// The one trim of the program: takes the characters of a set away from one
// end of a text or both, and gives a view of what is left of it.
#include <string_view>

// The padding of fixed-width fields and texts.
inline constexpr std::string_view kTrimBlanks = " ";
// Blanks, tabs and line ends.
inline constexpr std::string_view kTrimLineBlanks = " \t\r\n";
// White space as the C library's isspace sees it.
inline constexpr std::string_view kTrimWhiteSpace = " \t\n\v\f\r";

std::string_view TrimLeft(std::string_view text, std::string_view set = kTrimBlanks);
std::string_view TrimRight(std::string_view text, std::string_view set = kTrimBlanks);
std::string_view Trim(std::string_view text, std::string_view set = kTrimBlanks);
