/*
 * Holds the text and date rules of the news views as plain functions without shared state. A raw
 * title becomes one string of fixed layout, and the other functions rely on its offsets: the id at
 * 0, the category letters at 17 and 18, the time at 19, the title after it. Article bytes take a
 * second path: they are checked, cut into 80-byte lines, unscrambled and wrapped for display. Text
 * is handled as bytes of a double-byte encoding throughout, so code that cuts or replaces
 * characters must step over whole pairs.
 */
#include "news/NewsTitleRules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "market/TextScramble.h"

namespace {

struct Entity {
    std::string_view code;
    std::string_view text;
};
constexpr Entity kEntities[] = {{"&gt;", ">"}, {"&lt;", "<"}, {"&amp;", "&"}, {"&quot;", "\""}};

struct FullWidth {
    char plain;
    std::string_view wide;
};
constexpr FullWidth kFullWidth[] = {{'\\', "＼"}, {'/', "／"}, {':', "："}, {'*', "×"}, {'?', "？"},
                                    {'"', "＂"},  {'<', "＜"}, {'>', "＞"}, {'|', "｜"}};

// Display text starts at 19 and "hh:mm" takes five bytes, so 24 is the first blank after the time;
// trimming removes the blanks up to the title.
constexpr size_t kSaveNameStart = 24;
// Heights are negative font heights, so the larger font has the smaller number: -30 is the upper
// limit of the zoom and -14 the lower one.
constexpr int kTitleHeightLargest = -30;
constexpr int kTitleHeightSmallest = -14;
constexpr int kTextHeightLargest = -38;
constexpr int kTextHeightSmallest = -14;

int TwoDigits(const char* text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, because it indexes the table unchecked; TrimOldNewsTitles tests it
// before calling.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Gives -1 for a non-digit, which the callers' range tests then reject. There is no overflow
// guard; the date parts passed in have at most four digits.
int Number(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace

std::string NewsEntryText(const NEWS_TITLE& title) {
    std::string id(title.id, sizeof title.id);
    // NOTE: a short id is padded, so the letters always stand at 17 and 18.
    std::replace(id.begin(), id.end(), '\0', ' ');
    char text[sizeof title.title];
    // The title is unscrambled in a copy, so the caller's record stays scrambled. The field may be
    // full and lack a NUL, hence the bounded length below.
    std::memcpy(text, title.title, sizeof text);
    UnscrambleText(text, static_cast<int>(sizeof text));
    std::string body(text, strnlen(text, sizeof text));
    for (const Entity& entity : kEntities)
        for (size_t at = body.find(entity.code); at != std::string::npos; at = body.find(entity.code, at + entity.text.size()))
            body.replace(at, entity.code.size(), entity.text);
    char stamp[24];
    // The remainder keeps a malformed time to two digits, so the stamp fits its buffer. The stamp
    // is 11 bytes long, which puts the title at display offset 11.
    std::snprintf(stamp, sizeof stamp, "%02d:%02d      ", TwoDigits(title.time + 8) % 100, TwoDigits(title.time + 10) % 100);
    return id + title.category + title.classKey + stamp + body;
}

std::string_view NewsDisplayText(std::string_view entry) {
    return entry.size() > kNewsDisplayStart ? entry.substr(kNewsDisplayStart) : std::string_view{};
}

bool HasNewsKeyword(std::string_view keywords, std::string_view text) {
    size_t start = 0;
    for (size_t slash = keywords.find('/'); slash != std::string_view::npos; slash = keywords.find('/', start)) {
        // In "oil/gas" the only slash is at 3, so "oil" is tested and "gas" is not. The test
        // compares bytes and minds letter case.
        if (text.find(keywords.substr(start, slash - start)) != std::string_view::npos) return true;
        start = slash + 1;
    }
    return false;
}

void TrimOldNewsTitles(std::deque<std::string>& entries) {
    if (entries.empty() || entries.front().size() < kNewsIdLength) return;
    const std::string_view head = entries.front();
    int year = Number(head.substr(0, 4));
    int month = Number(head.substr(4, 2));
    int day = Number(head.substr(6, 2));
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return;
    // Steps back one day at a time so that month and year ends come out right: 20240303 goes
    // through 0302, 0301, 0229 and 0228 to 20240227.
    for (int back = 0; back < kNewsWindowDays; ++back) {
        if (--day >= 1) continue;
        if (--month < 1) {
            month = 12;
            --year;
        }
        day = DaysInMonth(year, month);
    }
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", year % 10000, month, day);
    // The threshold keeps the head's time of day. Ids are digits of fixed width, so comparing them
    // as text orders them by time, and the loop can stop at the first entry from the tail that is
    // new enough.
    const std::string threshold = std::string(date) + std::string(head.substr(8, kNewsIdLength - 8));
    while (!entries.empty() && entries.back().compare(0, kNewsIdLength, threshold) < 0) entries.pop_back();
}

bool IsNewsTitleId(std::string_view id) {
    return id.size() == kNewsIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::optional<std::string> ArticleFileName(std::string_view id) {
    // With 17 digits as the only accepted form, no path separator or dot from an id can get into
    // the name.
    if (!IsNewsTitleId(id)) return std::nullopt;
    return std::string(id) + ".N";
}

std::string ArticleLocalPath(const std::string& fileName) { return "NEWS\\" + fileName; }

std::vector<std::string> ArticleLines(std::string_view fileBytes) {
    std::vector<std::string> lines;
    // Lines are unscrambled one by one, each as its own 80-byte block. A file of 170 bytes gives
    // two lines and leaves 10 bytes unread.
    for (size_t at = 0; at + kArticleLineBytes <= fileBytes.size(); at += kArticleLineBytes) {
        char line[kArticleLineBytes];
        std::memcpy(line, fileBytes.data() + at, sizeof line);
        UnscrambleText(line, static_cast<int>(sizeof line));
        lines.emplace_back(line, strnlen(line, sizeof line));
    }
    return lines;
}

namespace {

bool IsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }
bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsDigitByte(unsigned char byte) { return byte >= 0x30 && byte <= 0x39; }

// The control characters text may carry: tab and line ends.
bool IsTextControl(unsigned char byte) { return byte == '\t' || byte == '\r' || byte == '\n'; }

// GBK text, with GB18030's four-byte characters: no control byte but a tab
// or a line end, no byte that begins no character, no character cut short.
bool IsGbkText(std::string_view text) {
    const auto at = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    for (size_t i = 0; i < text.size();) {
        const unsigned char byte = at(i);
        if ((byte < 0x20 && !IsTextControl(byte)) || byte == 0x7F || byte == 0x80 || byte == 0xFF) return false;
        if (byte < 0x80) {
            // A second byte of a pair is at least 0x40 and that of a four-byte character is a
            // digit below 0x40, so the order of the two tests cannot confuse them.
            ++i;
        } else if (i + 1 < text.size() && IsTrailByte(at(i + 1))) {
            i += 2;
        } else if (i + 3 < text.size() && IsDigitByte(at(i + 1)) && IsLeadByte(at(i + 2)) && IsDigitByte(at(i + 3))) {
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

ArticleVerdict CheckArticleFile(std::string_view fileBytes) {
    constexpr size_t kLeadIn = 8;
    // The size is tested first, so an oversized input is refused before it is copied into lines.
    if (fileBytes.size() > kMaxArticleBytes) return ArticleVerdict::TooLarge;
    const std::vector<std::string> lines = ArticleLines(fileBytes);
    if (lines.empty()) return ArticleVerdict::NotArticle;
    // A double-byte character may run from one line into the next.
    std::string text = lines[0].size() > kLeadIn ? lines[0].substr(kLeadIn) : std::string();
    for (size_t i = 1; i < lines.size(); ++i) text += lines[i];
    return IsGbkText(text) ? ArticleVerdict::Sound : ArticleVerdict::NotArticle;
}

std::string WithoutTrailingBlanks(std::string_view line) {
    const size_t last = line.find_last_not_of(' ');
    // An empty line gives an empty string here, since taking one character from nothing yields
    // nothing.
    if (last == std::string_view::npos) return std::string(line.substr(0, 1));
    return std::string(line.substr(0, last + 1));
}

std::vector<std::string> WrapNewsText(std::string_view text, int budget) {
    std::vector<std::string> lines;
    if (budget <= 0) return lines;
    const size_t limit = static_cast<size_t>(budget);
    size_t start = 0;
    while (start < text.size()) {
        size_t at = start;
        while (at < text.size()) {
            const auto byte = static_cast<unsigned char>(text[at]);
            // The limit is tested after the step, so a pair is kept whole and a line may be one
            // byte over: with budget 5, two letters and two double-byte characters make a line of
            // 6 bytes. The clamp below covers a lead byte standing last.
            at += byte > 128 ? 2 : 1;
            if (byte < 32 || at - start >= limit) break;
        }
        at = std::min(at, text.size());
        lines.emplace_back(text.substr(start, at - start));
        start = at;
    }
    return lines;
}

std::string ProposedArticleFileName(std::string_view entry) {
    // Blanks go before dots, so a dot in front of trailing blanks is still found at the end.
    std::string name = Trimmed(entry.size() > kSaveNameStart ? entry.substr(kSaveNameStart) : std::string_view{});
    while (!name.empty() && name.back() == '.') name.pop_back();
    if (!name.empty() && name.front() == '.') name.erase(0, 1);
    std::string safe;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // The trail byte of a double-byte character is never replaced.
        if (byte > 128 && i + 1 < name.size()) {
            safe += name.substr(i, 2);
            ++i;
            continue;
        }
        const auto wide = std::find_if(std::begin(kFullWidth), std::end(kFullWidth),
                                       [&](const FullWidth& each) { return each.plain == name[i]; });
        if (wide != std::end(kFullWidth))
            safe += wide->wide;
        else
            safe += name[i];
    }
    return safe;
}

int ZoomedTitleHeight(int height, bool zoomIn) {
    // A step from -26 gives -27, -30 stays, and -35 from a page file comes back to -30.
    if (zoomIn) return height > kTitleHeightLargest ? height - 1 : kTitleHeightLargest;
    return height < kTitleHeightSmallest ? height + 1 : kTitleHeightSmallest;
}

int ZoomedTextHeight(int height, bool zoomIn) {
    // NOTE: bounded like the title height: a height already past a limit
    // (from a page file) comes back to it instead of growing without end.
    if (zoomIn) return height > kTextHeightLargest ? height - 1 : kTextHeightLargest;
    return height < kTextHeightSmallest ? height + 1 : kTextHeightSmallest;
}
