/*
 * Narrows views without copying, so a result is valid only while the caller's text lives.
 */
#include "common/TextTrim.h"

std::string_view TrimLeft(std::string_view text, std::string_view set) {
    const size_t first = text.find_first_not_of(set);
    return first == std::string_view::npos ? text.substr(text.size()) : text.substr(first);
}

std::string_view TrimRight(std::string_view text, std::string_view set) {
    const size_t last = text.find_last_not_of(set);
    // An index becomes a length by adding 1: "ab " has last = 1 and keeps 2.
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string_view Trim(std::string_view text, std::string_view set) { return TrimRight(TrimLeft(text, set), set); }
