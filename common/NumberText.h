#pragma once
// Whether a typed text is an unsigned number: the one check of every dialog
// that takes a number. Byte by byte on the unchanged text.
#include <string_view>

// -1 empty, -2 a byte that is neither a digit nor '.', -3 more than one
// point, 1 digits only (a whole number), 0 digits and one point.
int CheckNumberText(std::string_view text);
