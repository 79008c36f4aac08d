/*
 * Moves colours between a page, the dialog's set and the set's flat file image. One word list
 * fixes the file order for both writing and reading, so the two can't drift apart. The presets are
 * built by giving a page a scheme and copying its colours out, just as for a page in use.
 */
#include "pages/ColorSet.h"

#include <cstdint>
#include <vector>

namespace {

// The chart colours' names in the dialog (page colours 0 to 6).
constexpr const char* kChartColorTitles[kChartColorsExchanged] = {"背景",     "光标背景", "边框",   "分时网格",
                                                                  "坐标文字", "文字",     "光标文字", "上涨"};

// Every word of the file in its order, as a pointer into the set.
std::vector<int32_t*> FileWords(ColorSet& set) {
    // The order is the file format: 1 + 70 * 2 + 4 + 101 + 3 + 7 * 2 = 263 words, or 1052 bytes.
    // S[1] has no word, and the teletext pairs put m_crTitle first where the columns put it last.
    std::vector<int32_t*> words{&set.S[0].m_crColor};
    for (CTitleFormat& column : set.Q) {
        words.push_back(&column.m_crColor);
        words.push_back(&column.m_crTitle);
    }
    for (CTitleFormat& news : set.N) words.push_back(&news.m_crTitle);
    for (CTitleFormat& chart : set.G) words.push_back(&chart.m_crTitle);
    for (CTitleFormat& hint : set.A) words.push_back(&hint.m_crTitle);
    for (CTitleFormat& tele : set.T) {
        words.push_back(&tele.m_crTitle);
        words.push_back(&tele.m_crColor);
    }
    return words;
}

}  // namespace

std::string ColorSetFile(const ColorSet& set) {
    // FileWords hands out writable pointers, so the const set has to be copied.
    ColorSet copy = set;
    std::string bytes;
    for (const int32_t* word : FileWords(copy))
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((static_cast<uint32_t>(*word) >> (8 * b)) & 0xFF));
    return bytes;
}

void ReadColorSetFile(std::string_view bytes, ColorSet& set) {
    const std::vector<int32_t*> words = FileWords(set);
    // Takes whole words only: 10 bytes set two words, and the last two bytes are ignored.
    for (size_t i = 0; i < words.size() && (i + 1) * 4 <= bytes.size(); ++i) {
        uint32_t value = 0;
        for (int b = 3; b >= 0; --b) value = (value << 8) | static_cast<uint8_t>(bytes[i * 4 + static_cast<size_t>(b)]);
        *words[i] = static_cast<int32_t>(value);
    }
}

ColorSet ColorSetOfPage(const CPageColors& page) {
    ColorSet set;
    set.A = page.m_HintFormat;
    set.Q = page.m_QuoteTitleFormat;
    set.N = page.m_NewsFormat;
    for (int i = 0; i < kChartColorsExchanged; ++i)
        set.G[i] = {kChartColorTitles[i], 0, static_cast<int32_t>(page.m_PageColor[i])};
    set.S = page.m_BackFormat;
    set.T = page.m_TeleTextFormat;
    return set;
}

void ApplyColorSet(const ColorSet& set, CPageColors& page) {
    page.m_QuoteTitleFormat = set.Q;
    page.m_HintFormat = set.A;
    page.m_TeleTextFormat = set.T;
    page.m_NewsFormat = set.N;
    for (int i = 0; i < kChartColorsExchanged; ++i) page.m_PageColor[i] = static_cast<uint32_t>(set.G[i].m_crTitle);
    page.m_BackFormat = set.S;
    // The view's background has no entry of its own in the set and follows the first background
    // colour.
    page.m_crViewBack = static_cast<uint32_t>(set.S[0].m_crColor);
}

std::array<ColorSet, 3> PresetColorSets() {
    // NOTE: the presets are the dark, the white and the blue scheme's colours.
    constexpr int kPresetSkins[3] = {1, 7, 3};
    std::array<ColorSet, 3> sets;
    for (size_t i = 0; i < sets.size(); ++i) {
        // A new page for each preset, so nothing of one scheme carries over to the next.
        CPageColors page;
        page.SetColor(kPresetSkins[i]);
        sets[i] = ColorSetOfPage(page);
    }
    return sets;
}
