#pragma once
// A titled colour pair: the first word is mostly a background, the second a
// foreground. The pages keep a table of them per quote field; a quote grid
// keeps one per column.
#include <cstdint>
#include <string>

struct CTitleFormat {
    std::string m_strTitle;
    int32_t m_crColor = 0;
    int32_t m_crTitle = 255;
    friend bool operator==(const CTitleFormat&, const CTitleFormat&) = default;
};
