#pragma once
// The colours and fonts a page's views paint with, and the nine built-in
// schemes that fill them. Every page holds its own copy; a scheme rewrites
// the copies of every open page, and what a scheme leaves alone keeps what
// the previous scheme, a dialog or the constructor left there.
#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

// A titled colour pair: the first word is mostly a background, the second a
// foreground.
struct CTitleFormat {
    std::string m_strTitle;
    int32_t m_crColor = 0;
    int32_t m_crTitle = 255;
    friend bool operator==(const CTitleFormat&, const CTitleFormat&) = default;
};

inline constexpr int kSkinCount = 9;
inline constexpr int kDefaultSkin = 1;
inline constexpr int kPageColorCount = 101;
inline constexpr int kQuoteFormatCount = 70;
inline constexpr int kTeleTextFormatCount = 7;
inline constexpr int kPageFontCount = 10;
inline constexpr int kKelmFontCount = 15;

class CPageColors {
public:
    // The constructor's colours: the formats titled, the page table cleared,
    // the page fonts at their defaults; no scheme applied yet.
    CPageColors();

    // Applies scheme `skin` (0 to 8) to this page; any other number changes
    // nothing. Also fills the process-wide palettes the scheme names.
    void SetColor(int skin);

    // The seven HK-screen palette variants write the palette and reset the
    // page's HK colours and fonts.
    void SetKelmPalette(int variant);
    void ResetKelmFonts();

    // The HK quote form's colour pairs as teletextcol.ini keeps them: seven
    // pairs of little-endian words. Load leaves the words past a short
    // file's end as they were.
    bool LoadTeleTextCol(const std::string& path);
    bool SaveTeleTextCol(const std::string& path) const;

    platform::ui::ColorRef m_crViewBack = 0;
    std::array<CTitleFormat, kQuoteFormatCount> m_QuoteTitleFormat;
    std::array<CTitleFormat, 3> m_HintFormat;
    std::array<CTitleFormat, 4> m_NewsFormat;
    std::array<platform::ui::ColorRef, kPageColorCount> m_PageColor{};
    std::array<CTitleFormat, 2> m_BackFormat;
    std::array<CTitleFormat, kTeleTextFormatCount> m_TeleTextFormat;
    platform::ui::ColorRef m_crSplitter = 0;
    platform::ui::ColorRef m_crAccent1 = 0;
    platform::ui::ColorRef m_crAccent2 = 0;
    platform::ui::ColorRef m_crAccent3 = 0;
    platform::ui::ColorRef m_crPanel = 0;
    std::array<platform::ui::Font, kPageFontCount> m_PageFont;
    std::array<platform::ui::ColorRef, 4> m_KelmColor{};
    std::array<platform::ui::Font, kKelmFontCount> m_KelmFont;

private:
    void ApplyScheme(int skin);
};

// The scheme a skin number from the settings stands for: the number itself
// when it names a scheme, else the default one.
int ValidSkinType(int skin);
