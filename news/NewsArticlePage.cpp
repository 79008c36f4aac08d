/*
 * Turns the lines of an article file into a title, a body and a finished HTML page, and builds the
 * web address of an article's source. BuildArticlePage joins the lines through ArticleText, cuts
 * the result again with NextPiece and puts paragraph tags between the pieces before it fills the
 * template. The two helpers share kParagraphMark, a control character that carries each paragraph
 * end from the joining to the cutting. NewsSourceAddress stands apart and needs only the news
 * line.
 */
#include "news/NewsArticlePage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "news/NewsTitleRules.h"

namespace {

constexpr char kParagraphMark = '\x1E';
constexpr std::string_view kParagraphBreak = "</p><p>\r\n";

// The search resumes behind the inserted text, so a replacement that contains `what` is not
// replaced again. `what` must not be empty.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The start is clamped because substr throws beyond the end; a line that is too short gives 0. For
// "202403151430" the calls (0, 4) and (8, 2) give 2024 and 14.
int NumberAt(const std::string& line, size_t at, size_t length) {
    return std::atoi(line.substr(std::min(at, line.size()), length).c_str());
}

// The article text: lines without trailing blanks, a line ending in "..."
// closing its paragraph.
std::string ArticleText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        const std::string shown = line.size() >= 79 && line[78] == ' ' ? WithoutTrailingBlanks(line) : line;
        text += shown;
        if (shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "...") == 0) text += kParagraphMark;
    }
    return text;
}

// One paragraph from `at`: blanks skipped, characters read until one below
// 32 (kept) or the end.
std::string NextPiece(const std::string& text, size_t& at) {
    const size_t start = at;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size()) break;
        const auto byte = static_cast<unsigned char>(text[at]);
        // A byte above 0x80 opens a two-byte character, so its second byte is stepped over and not
        // tested as a blank or control character. A lead byte at the very end moves `at` past the
        // text, hence the clamp below.
        at += byte > 0x80 ? 2 : 1;
        if (byte < 32) break;
    }
    at = std::min(at, text.size());
    return text.substr(start, at - start);
}

}  // namespace

NewsArticlePage BuildArticlePage(const std::vector<std::string>& lines, const std::string& pageTemplate,
                                 const std::string& newsLine, const std::string& backgroundPath) {
    const std::string text = ArticleText(lines);
    std::string title;
    std::string body = "<p>";
    bool first = true;
    for (size_t at = 0; at < text.size();) {
        std::string piece = NextPiece(text, at);
        if (piece.empty()) break;
        // A lone character other than the mark, such as a stray control character, makes no
        // paragraph.
        if (piece.size() == 1 && piece[0] != kParagraphMark) continue;
        if (piece.back() == kParagraphMark) {
            piece.pop_back();
            piece += kParagraphBreak;
        }
        if (first)
            title = piece;
        else
            body += piece;
        first = false;
    }
    NewsArticlePage page;
    page.title = title;
    ReplaceAll(page.title, "</p>", " ");
    ReplaceAll(page.title, "<p>", " ");
    page.body = body;
    ReplaceAll(page.body, "<br/>", " ");
    page.body += "</p>";
    char time[32];
    std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d", NumberAt(newsLine, 0, 4), NumberAt(newsLine, 4, 2),
                  NumberAt(newsLine, 6, 2), NumberAt(newsLine, 8, 2), NumberAt(newsLine, 10, 2));
    std::string background = backgroundPath;
    std::replace(background.begin(), background.end(), '\\', '/');
    page.html = pageTemplate;
    ReplaceAll(page.html, "~~TITLE~~", title);
    ReplaceAll(page.html, "~~TIME~~", time);
    ReplaceAll(page.html, "~~TEXT~~", body);
    ReplaceAll(page.html, "~~bkpicture~~~", background);
    return page;
}

std::string NewsSourceAddress(const std::string& newsLine,
                              const std::function<std::string(const std::string& key)>& urlTemplate) {
    if (newsLine.size() <= kNewsIdLength || !IsNewsTitleId(std::string_view(newsLine).substr(0, kNewsIdLength))) return {};
    // The length check above guarantees that a character follows the id.
    const char letter = newsLine[kNewsIdLength];
    const char* key = letter == 'A' || letter == 'E'                  ? "TENVAR"
                      : letter == 'B' || letter == 'C' || letter == 'D' ? "TOLBE"
                      : letter == 'H'                                 ? "OVREL"
                                                                      : nullptr;
    if (!key) return {};
    std::string address = urlTemplate(key);
    ReplaceAll(address, "[DATE]", newsLine.substr(0, 8));
    ReplaceAll(address, "[ID]", newsLine.substr(0, kNewsIdLength));
    return address;
}
