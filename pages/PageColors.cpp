/*
 * Fills the colour and font tables that pages draw with, according to a skin number. SetColor is
 * the entry point: it checks the number, lets ApplyScheme write the shared palette, the chart
 * globals and the member tables, and then sets the HK palette where the skin has one. Most values
 * come from constant tables read by column, not by skin number. Blank cells leave the previous
 * colour standing, so the result can depend on the skin applied before. The teletext colours stay
 * outside the schemes shown here and are loaded from and saved to a small binary file.
 */
#include "pages/PageColors.h"

#include <algorithm>
#include <optional>

#include "chart/ChartSettings.h"
#include "market/QuoteFieldTitles.h"
#include "pages/SharedPalettes.h"
#include "platform/Files.h"

using platform::ui::ColorRef;
using platform::ui::Font;

namespace {

// A blank cell: the scheme leaves the entry as it was.
constexpr ColorRef kKeep = 0xFF000000;

// Schemes 4 and 5 share every column; the tables below have eight.
constexpr int kColumnOfSkin[kSkinCount] = {0, 1, 2, 3, 4, 4, 5, 6, 7};

// The rows of kMembers are filled by position, so the field order here must match them.
struct SchemeMembers {
    ColorRef splitter, accent1, accent2, accent3, panel, viewBack;
    ColorRef quoteText, newsBack, newsTitle, newsText, backFirst, backSecond;
};

// Rows are columns from kColumnOfSkin: skins 4 and 5 both read row 4, and skin 8 reads row 7. Only
// backSecond may hold kKeep, because ApplyScheme writes the other fields without testing for it.
constexpr SchemeMembers kMembers[8] = {
    {0x825078, 0x933F9D, 0x993399, 0x00A0FF, 0x400000, 0xDCDCDC, 0x444444, 0xDCDCDC, 0x444444, 0x000000, 0xDCDCDC, 0xFFFFFF},
    {0x214C66, 0x80FFFF, 0x00CCFF, 0x0000FF, 0x400000, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xDCDCDC, kKeep},
    {0x727296, 0x0071AA, 0x2100BD, 0x00CCFF, 0x400000, 0xDCDCDC, 0x444444, 0xDCDCDC, 0x444444, 0x000000, 0xDCDCDC, 0xFFFFFF},
    {0x9C4628, 0x9C4628, 0x2100BD, 0x26C3F8, 0x400000, 0xDCDCDC, 0x444444, 0xDCDCDC, 0x444444, 0x000000, 0xDCDCDC, 0xFFFFFF},
    {0x0B7097, 0xFFFF00, 0x00CCFF, 0x0000FF, 0x400000, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xDCDCDC, kKeep},
    {0x9C4628, 0x9C4628, 0x2100BD, 0x26C3F8, 0x400000, 0xDCDCDC, 0x444444, 0xDCDCDC, 0x444444, 0x444444, 0xDCDCDC, 0xFFFFFF},
    {0x825078, 0x933F9D, 0x993399, 0x00A0FF, 0x400000, 0xDCDCDC, 0x444444, 0xDCDCDC, 0x444444, 0x000000, 0xDCDCDC, 0xFFFFFF},
    {0x214C66, 0x80FFFF, 0x00CCFF, 0x0000FF, 0x400000, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xDCDCDC, kKeep},
};

// Page colours 0 to 9 (backgrounds, texts, rising, falling, unchanged) by column.
constexpr ColorRef kBaseColors[10][8] = {
    {0xE6FFFF, 0x000000, 0xE6FFFF, 0xE6FFFF, 0x000000, 0xE6FFFF, 0xFFFFFF, 0x000000},
    {0xE6FFFF, 0xE6FFFF, 0xE6FFFF, 0xE6FFFF, 0xE6FFFF, 0xE6FFFF, 0xE6FFFF, 0xE6FFFF},
    {0xE6FFFF, 0xE6FFFF, 0xE6FFFF, 0xE6FFFF, 0xE6FFFF, 0xE6FFFF, 0xE6FFFF, 0x000000},
    {0xDCDCDC, 0xDCDCDC, 0xDCDCDC, 0xDCDCDC, 0xDCDCDC, 0xDCDCDC, 0xDCDCDC, 0xDCDCDC},
    {0x333333, 0xE9E9E9, 0x333333, 0x333333, 0xE9E9E9, 0x333333, 0x333333, 0xE9E9E9},
    {0x333333, 0xE9E9E9, 0x333333, 0x333333, 0xE9E9E9, 0x333333, 0x333333, 0xCCCCCC},
    {0x000000, 0x566A69, 0x000000, 0x000000, 0x566A69, 0x000000, 0x000000, 0x566A69},
    {0x0024FF, 0x0033FF, 0x3378FF, 0x0040FF, 0x0033FF, 0x0040FF, 0x0024FF, 0x0033FF},
    {0x32B432, 0x1FE932, 0x32B432, 0x19A078, 0x00CC00, 0x19A078, 0x32B432, 0x1FE932},
    {0x000000, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0x000000, 0x000000, 0xCCCCCC},
};

// The six moving-average lines (10 to 15): one set for schemes 0 to 6.
constexpr ColorRef kMaLines[3][6] = {
    {0x15EAD5, 0xF8F107, 0xFA0574, 0xD9D6A8, 0x107036, 0xC080FF},
    {0x02C4D9, 0xFF0000, 0xFA0574, 0xE805F3, 0x107036, 0xC080FF},
    {0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x00FF00, 0xFFFF00, 0xC080FF},
};

// Marks blank cells in the two tables below. Index i stands for page colour 16 + i, so the blank
// at index 53 leaves entry 69 alone.
constexpr ColorRef K = kKeep;
// The indicator lines 16 to 99 of the light schemes and of scheme 8; the
// dark schemes take the light set with the substitutions below.
constexpr ColorRef kLightLines[84] = {
    0x008AFF, 0xFF0000, 0x008AFF, 0x1E1EC8, 0x004600,                                                    // 16-20
    0xFF00FF, 0xFF0000, 0x1E1EC8, 0x009900, 0xFF00FF, 0xFF0000, 0x1E1EC8, 0x009900,                      // 21-28
    0xFF00FF, 0xFF0000, 0x1E1EC8, 0x009900, 0x0000DC, 0x009900, 0xFF0000,                                // 29-35
    0x1E1EC8, 0x009900, 0x1E1EC8, 0x009900, 0x804000, 0x009900, 0x1E1EC8,                                // 36-42
    0x1E1EC8, 0x009900, 0x1E1EC8, 0x009900, 0x804000, 0x1E1EC8, 0x009900, 0x1E1EC8, 0x009900,            // 43-51
    0x009900, 0x1E1EC8, 0x009900, 0x804000,                                                              // 52-55
    0x1E1EC8, 0x009900, 0x1E1EC8, 0x009900, 0x1E1EC8, 0x009900, 0x1E1EC8, 0x009900, 0x1E1EC8, 0x009900,  // 56-65
    0x1E1EC8, 0x009900, 0x804000, K,                                                                     // 66-69
    0xFF00FF, 0xFF0000, 0x1E1EC8, 0x009900, 0x696969, 0x1E1EC8, 0x009900,                                // 70-76
    0xFF0000, 0x1E1EC8, 0x009900, K, 0xFF0000, 0x1E1EC8, 0x009900,                                       // 77-83
    K, K, K, K, K, K, K,                                                                                 // 84-90
    0x1E1EC8, 0x009900, 0x1E1EC8, 0x009900, 0x009900, 0x804000, 0x009900, 0xFFFFFF, K,                   // 91-99
};
// Scheme 8 has its own full table and does not pass through the dark substitutions. Entry 99 has a
// colour here but is blank in the light table.
constexpr ColorRef kScheme8Lines[84] = {
    0xFFFFFF, 0x00FFFF, 0x008AFF, 0x1F1FF5, 0x4AF35A,                                                    // 16-20
    0xFFFFFF, 0x00FFFF, 0x1F1FF5, 0x4AF35A, 0xFFFFFF, 0x00FFFF, 0x1F1FF5, 0x4AF35A,                      // 21-28
    0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x00FF00, 0xFFFFFF, 0x00FFFF, 0xFF00FF,                                // 29-35
    0xFFFFFF, 0x00FFFF, 0xFFFFFF, 0x00FFFF, 0xFFFFFF, 0x00FFFF, 0xFF00FF,                                // 36-42
    0xFFFFFF, 0x00FFFF, 0xFFFFFF, 0x00FFFF, 0xFF00FF, 0xFFFFFF, 0x00FFFF, 0x1F1FF5, 0x4AF35A,            // 43-51
    0x4AF35A, 0x1F1FF5, 0x4AF35A, 0x804000,                                                              // 52-55
    0xFFFFFF, 0x00FFFF, 0xFFFFFF, 0x00FFFF, 0xFFFFFF, 0x00FFFF, 0xFFFFFF, 0x00FFFF, 0xFFFFFF, 0x00FFFF,  // 56-65
    0x1F1FF5, 0x4AF35A, 0x804000, K,                                                                     // 66-69
    0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x00FF00, 0xFFFF00, 0xFFFFFF, 0x00FFFF,                                // 70-76
    0xFFFFFF, 0x00FFFF, 0xFF00FF, K, 0xFFFFFF, 0x00FFFF, 0xFF00FF,                                       // 77-83
    K, K, K, K, K, K, K,                                                                                 // 84-90
    0xFFFFFF, 0x00FFFF, 0xFFFFFF, 0x00FFFF, 0x4AF35A, 0xFFFFFF, 0x00FFFF, 0xFFFFFF, 0xFFFF54,            // 91-99
};
// With 84 cells the line tables cover entries 16 to 99, directly after the base colours (0 to 9)
// and the moving averages (10 to 15).
constexpr int kFirstLine = 16;

struct Substitution {
    ColorRef light;
    ColorRef dark;
};
// Two light greens share one dark green, and two reds share one dark red, so a dark colour cannot
// be mapped back. A new light colour that is hard to see on black needs a pair here.
constexpr Substitution kDarkLines[] = {
    {0x1E1EC8, 0x1F1FF5}, {0x009900, 0x4AF35A}, {0x004600, 0x4AF35A}, {0x0000DC, 0x1F1FF5}};

// A colour without a pair, such as 0xFF00FF, is returned unchanged.
ColorRef DarkOf(ColorRef light) {
    for (const Substitution& each : kDarkLines)
        if (each.light == light) return each.dark;
    return light;
}

enum class LineSet { Light, Dark, Scheme8 };

// Skins 1, 4 and 5 have a black first page colour in kBaseColors, hence the dark set. Skin 8 is
// black too but is caught first.
LineSet LineSetOf(int skin) {
    if (skin == 8) return LineSet::Scheme8;
    return skin == 1 || skin == 4 || skin == 5 ? LineSet::Dark : LineSet::Light;
}

// The chart's background, grid and scale-text colours of the skins the
// chart paints by these globals (0 and 1 have rules of their own).
// NOTE: our choice: the ocean schemes the blue chart, the light schemes a
// pale one with black labels, scheme 8 the blue one's grid and labels.
struct ChartSkinColors {
    ColorRef back, grid, scaleText;
};
constexpr ChartSkinColors kBlueChart{0x9B4D00, 0x064242, 0xFFFFFF};
constexpr ChartSkinColors kPaleChart{0xE9FFFB, 0xC0C0C0, 0x000000};
// Indexed by skin, not by column. Null entries make SetChartSkinColors leave the globals as the
// last skin set them.
constexpr const ChartSkinColors* kChartSkin[kSkinCount] = {nullptr,     nullptr,     &kPaleChart, &kPaleChart, &kBlueChart,
                                                           &kBlueChart, &kPaleChart, &kPaleChart, &kBlueChart};

// The skin indexes the table unchecked, so it must already be in range.
void SetChartSkinColors(int skin) {
    const ChartSkinColors* colors = kChartSkin[skin];
    if (!colors) return;
    g_crChartBack = colors->back;
    g_crChartGrid = colors->grid;
    g_crScaleText = colors->scaleText;
}

// The list palette variant each scheme's routine starts with; 0 for none.
constexpr int kSharedVariant[kSkinCount] = {0, 0, 3, 2, 1, 1, 2, 0, 0};
// The HK palette variant SetColor ends with; -1 for none.
constexpr int kKelmVariant[kSkinCount] = {0, 1, 2, 3, 4, 5, 6, 0, -1};

// Scheme 0 does not write entry 55, and writes 95 only while 55 is unset.
constexpr int kScheme0Skipped = 55;
// See the loop in ApplyScheme: the test reads entry 55 as an earlier scheme left it, because
// scheme 0 itself skips that entry.
constexpr int kScheme0Guarded = 95;

// kKeep has a nonzero top byte, which no colour in these tables has, so black (0) is still written
// as a real colour.
void Put(ColorRef& slot, ColorRef value) {
    if (value != kKeep) slot = value;
}

// The same rule for the signed words of a title format; the test is made before the cast.
void PutWord(int32_t& slot, ColorRef value) {
    if (value != kKeep) slot = static_cast<int32_t>(value);
}

// Callers use both signs of height: by the GDI convention a negative one is the character height
// and a positive one the cell height.
Font SongFont(int height, int weight = platform::ui::FW_NORMAL) {
    Font font;
    font.height = height;
    font.weight = weight;
    font.face = "宋体";
    return font;
}

constexpr const char* kHintTitles[3] = {"相等抬头提示", "上涨价格提示", "下跌价格提示"};
// The order is background, time, title, text. ApplyScheme writes its colours by these indexes (0,
// 2 and 3), so reordering the titles would put colours on the wrong entries.
constexpr const char* kNewsTitles[4] = {"新闻背景", "新闻时间", "新闻标题", "新闻内容"};

// The slot is stored because the table skips one: the row after slot 9 is slot 11, so a row's
// position is not its slot.
struct KelmFontSlot {
    int slot;
    int height;
    int weight;
};
// Slot 10 is left as it is.
constexpr KelmFontSlot kKelmFonts[] = {{0, 18, 400}, {1, 13, 400}, {2, 20, 400},  {3, 22, 400}, {4, 13, 400},
                                       {5, 14, 100}, {6, 14, 400}, {7, 14, 400},  {8, 14, 400}, {9, 14, 400},
                                       {11, 14, 400}, {12, 10, 400}, {13, 13, 400}, {14, 14, 400}};

// Each entry takes two 4-byte words in the file.
constexpr size_t kTeleTextBytes = kTeleTextFormatCount * 8;

}  // namespace

// Replaces an unknown skin by the default: -1 gives kDefaultSkin. SetColor, in contrast, ignores
// such a number.
int ValidSkinType(int skin) { return skin >= 0 && skin < kSkinCount ? skin : kDefaultSkin; }

// Sets titles, fonts and starting colours only. No scheme is applied here, so SetColor has to be
// called for the page colours.
CPageColors::CPageColors() {
    for (size_t i = 0; i < m_HintFormat.size(); ++i) m_HintFormat[i] = {kHintTitles[i], 0xFFFFFF, 0};
    for (size_t i = 0; i < m_NewsFormat.size(); ++i) m_NewsFormat[i] = {kNewsTitles[i], 0xFFFFFF, 255};
    for (CTitleFormat& back : m_BackFormat) back.m_strTitle = "窗口背景";
    // NOTE: until teletextcol.ini is read the HK form gets a legible table:
    // white on black, yellow prices and blinks, a blue group line.
    m_TeleTextFormat = {{{"", 0, 0xFFFFFF}, {"", 0, 0xC0C0C0}, {"", 0, 0xFFFFFF}, {"", 0, 0x00FFFF},
                         {"", 0, 0x00FFFF}, {"", 0, 0xFFFFFF}, {"", 0, 0x800000}}};
    // The -11 font of entry 5 is given the height -12, so it equals the rest.
    for (size_t i = 0; i < m_PageFont.size(); ++i) m_PageFont[i] = SongFont(i < 3 ? -14 : -12);
}

// A number out of range leaves the current colours untouched.
void CPageColors::SetColor(int skin) {
    if (skin < 0 || skin >= kSkinCount) return;
    ApplyScheme(skin);
    // Skin 8 has no variant, so the HK colours and fonts stay as they were; skin 7 uses variant 0,
    // as skin 0 does.
    if (kKelmVariant[skin] >= 0) SetKelmPalette(kKelmVariant[skin]);
}

// Indexes several tables by skin without a check; SetColor has done that.
void CPageColors::ApplyScheme(int skin) {
    const int column = kColumnOfSkin[skin];
    const SchemeMembers& members = kMembers[column];
    SetSharedPalette(kSharedVariant[skin]);
    SetChartSkinColors(skin);
    m_crSplitter = members.splitter;
    m_crAccent1 = members.accent1;
    m_crAccent2 = members.accent2;
    m_crAccent3 = members.accent3;
    m_crPanel = members.panel;
    m_crViewBack = members.viewBack;
    WriteSchemeListEntries(skin);
    // Rewrites the whole entry, title included, so QuoteFieldTitle needs at least as many titles
    // as this table has entries.
    for (size_t i = 0; i < m_QuoteTitleFormat.size(); ++i)
        m_QuoteTitleFormat[i] = {QuoteFieldTitle[i], 0, static_cast<int32_t>(members.quoteText)};
    m_NewsFormat[0].m_crColor = static_cast<int32_t>(members.newsBack);
    m_NewsFormat[2].m_crTitle = static_cast<int32_t>(members.newsTitle);
    m_NewsFormat[3].m_crTitle = static_cast<int32_t>(members.newsText);
    m_BackFormat[0].m_crColor = static_cast<int32_t>(members.backFirst);
    // Goes through PutWord because the dark columns leave this cell blank: after skin 2 sets it to
    // 0xFFFFFF, skin 1 keeps that value.
    PutWord(m_BackFormat[0].m_crTitle, members.backSecond);
    m_BackFormat[1].m_crColor = 0;
    m_BackFormat[1].m_crTitle = 0;

    for (int i = 0; i < 10; ++i) m_PageColor[i] = kBaseColors[i][column];
    // Skins 0 to 6 share the first set; 7 and 8 have one each.
    const int maSet = skin == 8 ? 2 : skin == 7 ? 1 : 0;
    for (int i = 0; i < 6; ++i) m_PageColor[10 + i] = kMaLines[maSet][i];
    const LineSet set = LineSetOf(skin);
    for (int i = 0; i < 84; ++i) {
        const int entry = kFirstLine + i;
        if (skin == 0 && entry == kScheme0Skipped) continue;
        // After skin 2 entry 55 holds 0x804000, so a change to skin 0 leaves entry 95 alone; with
        // entry 55 at zero it becomes 0x009900.
        if (skin == 0 && entry == kScheme0Guarded && m_PageColor[kScheme0Skipped] != 0) continue;
        // Blank cells are passed on as they are and dropped by Put. For skin 4, i = 4 is entry 20:
        // light 0x004600 becomes 0x4AF35A.
        const ColorRef value = set == LineSet::Scheme8 ? kScheme8Lines[i]
                               : set == LineSet::Dark  ? (kLightLines[i] == kKeep ? kKeep : DarkOf(kLightLines[i]))
                                                       : kLightLines[i];
        Put(m_PageColor[static_cast<size_t>(entry)], value);
    }
}

// The variant picks the palette only; the fonts and the four m_KelmColor values set afterwards are
// the same for each variant.
void CPageColors::SetKelmPalette(int variant) {
    WriteKelmPalette(variant);
    ResetKelmFonts();
}

// Also resets the four m_KelmColor values, not just the fonts. A changed font in slot 10 survives
// the reset.
void CPageColors::ResetKelmFonts() {
    m_KelmColor = {0x0000FF, 0x009900, 0xFF0000, 0};
    for (const KelmFontSlot& each : kKelmFonts) m_KelmFont[static_cast<size_t>(each.slot)] = SongFont(each.height, each.weight);
}

bool CPageColors::LoadTeleTextCol(const std::string& path) {
    const std::optional<std::string> bytes = platform::ReadWholeFile(path);
    // An unreadable file changes nothing, so the table set by the constructor or an earlier load
    // stays in use.
    if (!bytes) return false;
    // Only whole words are taken; the words past a short file's end keep
    // their colours.
    const size_t words = std::min(bytes->size(), kTeleTextBytes) / 4;
    for (size_t word = 0; word < words; ++word) {
        uint32_t value = 0;
        // Words are little-endian, built from the highest byte down: FF FF 00 00 gives 0x0000FFFF.
        // The cast to uint8_t stops a byte above 7F from being sign-extended over the bytes
        // already read.
        for (int b = 3; b >= 0; --b) value = (value << 8) | static_cast<uint8_t>((*bytes)[word * 4 + static_cast<size_t>(b)]);
        // Two words make one entry, m_crColor first: words 6 and 7 both go to entry 3.
        CTitleFormat& format = m_TeleTextFormat[word / 2];
        (word % 2 == 0 ? format.m_crColor : format.m_crTitle) = static_cast<int32_t>(value);
    }
    return true;
}

// Writes the words in the order and byte order LoadTeleTextCol reads, whatever the machine's own
// byte order, so a saved table loads back unchanged. The result is that of the file write.
bool CPageColors::SaveTeleTextCol(const std::string& path) const {
    std::string bytes;
    for (const CTitleFormat& format : m_TeleTextFormat)
        for (const int32_t word : {format.m_crColor, format.m_crTitle})
            for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((static_cast<uint32_t>(word) >> (8 * b)) & 0xFF));
    return platform::WriteWholeFile(path, bytes);
}
