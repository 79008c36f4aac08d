#pragma once
// Full-width GBK letters, digits, punctuation and the ideographic blank
// become their ASCII forms; everything else is kept byte for byte.
#include <string>
#include <string_view>

std::string ToHalfWidth(std::string_view gbk);
