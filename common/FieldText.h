#pragma once
// The one reader of a fixed-width text field of a record: the field's bytes
// up to its first zero byte, all of them when none is zero, without the
// padding at its right end. The bytes are taken as they stand: a GBK
// character the field's width cuts stays cut.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "common/TextTrim.h"

// `padding` names the bytes taken away from the right end; empty keeps them.
inline std::string_view FixedFieldText(std::string_view field, std::string_view padding = {}) {
    const std::string_view text = field.substr(0, std::min(field.find('\0'), field.size()));
    return padding.empty() ? text : TrimRight(text, padding);
}

inline std::string_view FixedFieldText(const char* field, size_t width, std::string_view padding = {}) {
    return FixedFieldText(std::string_view(field, width), padding);
}

template <size_t N>
std::string_view FixedFieldText(const char (&field)[N], std::string_view padding = {}) {
    return FixedFieldText(std::string_view(field, N), padding);
}
