/*
 * Turns a logical font into an aliased Qt font and caches the result. ToQFont looks the font up by
 * CacheKey and on a miss calls BuildQtFont, which takes the family from InstalledFamily and sets
 * the height before the width, since the stretch is measured on the sized font. Escapement and
 * orientation enter neither the Qt font nor the key.
 */
#include "platform/ui/Font.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/Text.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

namespace {
constexpr const char* kChineseFamily = "WenQuanYi Zen Hei";
constexpr const char* kSansFamily = "Liberation Sans";
constexpr const char* kSerifFamily = "Liberation Serif";
constexpr const char* kMonoFamily = "Liberation Mono";
constexpr int kDefaultPixelSize = 12;

struct FaceMapping {
    const char* face;
    const char* family;
};

// Sources are UTF-8 and compiled to GBK, so the Chinese names below are the
// GBK bytes the program passes.
constexpr FaceMapping kFaces[] = {
    {"宋体", kChineseFamily},     {"新宋体", kChineseFamily},      {"黑体", kChineseFamily},
    {"微软雅黑", kChineseFamily}, {"楷体", kChineseFamily},        {"楷体_GB2312", kChineseFamily},
    {"仿宋", kChineseFamily},     {"仿宋_GB2312", kChineseFamily}, {"隶书", kChineseFamily},
    {"幼圆", kChineseFamily},     {"SimSun", kChineseFamily},      {"SimHei", kChineseFamily},
    {"Arial", kSansFamily},       {"Verdana", kSansFamily},        {"Tahoma", kSansFamily},
    {"MS Sans Serif", kSansFamily}, {"MS Shell Dlg", kSansFamily}, {"System", kSansFamily},
    {"Times New Roman", kSerifFamily}, {"Courier New", kMonoFamily}, {"Courier", kMonoFamily},
    {"Fixedsys", kMonoFamily},
};

// Measures the face at 100 pixels and scales down: if ascent plus descent come to 117 there, a
// cell height of 20 gives 2000 / 117, rounded to 17. The lower bounds of 1 prevent a division by
// zero and a pixel size Qt would reject.
int PixelSizeForCellHeight(const QFont& base, int cellHeight) {
    QFont probe(base);
    probe.setPixelSize(100);
    QFontMetrics metrics(probe);
    int cell = std::max(1, metrics.ascent() + metrics.descent());
    return std::max(1, static_cast<int>(std::lround(cellHeight * 100.0 / cell)));
}

QFont BuildQtFont(const Font& font) {
    QString family = QString::fromLatin1(InstalledFamily(font.face).c_str());
    QFont result;
    // The Chinese family comes second, so characters a Latin face lacks are still drawn.
    result.setFamilies(QStringList{family, QString::fromLatin1(kChineseFamily)});
    result.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    // Weight 0 means "don't care" in a logical font and becomes normal; the clamp keeps to the
    // range Qt accepts.
    result.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight == 0 ? FW_NORMAL : font.weight, 1, 1000)));
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    if (font.height < 0)
        result.setPixelSize(-font.height);
    else if (font.height > 0)
        result.setPixelSize(PixelSizeForCellHeight(result, font.height));
    else
        result.setPixelSize(kDefaultPixelSize);
    if (font.width > 0) {
        // Stretch is a percentage of the natural width: a width of 9 over a natural 6 gives 150.
        int natural = std::max(1, QFontMetrics(result).averageCharWidth());
        result.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * font.width / natural)), 1, 4000));
    }
    return result;
}

// Each field that BuildQtFont reads must appear here, or two different fonts would share one
// entry. The default font's key is "-12/0/400/---" followed by its face.
std::string CacheKey(const Font& font) {
    return std::to_string(font.height) + '/' + std::to_string(font.width) + '/' + std::to_string(font.weight) + '/' +
           (font.italic ? 'i' : '-') + (font.underline ? 'u' : '-') + (font.strikeOut ? 's' : '-') + font.face;
}
}  // namespace

// An inch has 720 tenths of a point, and adding 360 rounds to the nearest pixel: 110 gives (10560
// + 360) / 720 = 15. The minus sign makes it a character height, not a cell height.
Font Font::FromPoints(std::string_view face, int tenthsOfPoint, int weight) {
    // 96 pixels an inch, rounded as the font mapper rounds.
    int pixels = (std::abs(tenthsOfPoint) * 96 + 360) / 720;
    return Font{-pixels, 0, weight, false, false, false, std::string(face)};
}

Font DefaultGuiFont() { return Font{-12, 0, FW_NORMAL, false, false, false, "宋体"}; }

bool IsVerticalFace(std::string_view face) { return !face.empty() && face.front() == '@'; }

// The "@" is dropped first, so a vertical face finds the same family as its upright form.
std::string InstalledFamily(std::string_view face) {
    if (IsVerticalFace(face)) face.remove_prefix(1);
    for (const FaceMapping& mapping : kFaces)
        if (EqualsIgnoreCase(face, mapping.face)) return mapping.family;
    // A face we do not know: the program's text is Chinese, so the Chinese face.
    return kChineseFamily;
}

QFont ToQFont(const Font& font) {
    static std::mutex mutex;
    static std::map<std::string, QFont> cache;
    std::lock_guard lock(mutex);
    std::string key = CacheKey(font);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, BuildQtFont(font)).first;
    return it->second;
}

}  // namespace platform::ui
