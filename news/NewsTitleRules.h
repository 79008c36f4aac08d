#pragma once
// The rules the news views share: a title's list entry, the keyword test,
// the five-day window, the title id's form, the article file's lines, the
// wrapping of article text, and the file name an article is saved under.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "market/NewsTitle.h"

inline constexpr size_t kNewsIdLength = 17;
// The list entry: id, two category letters, then the display text.
inline constexpr size_t kNewsDisplayStart = kNewsIdLength + 2;
inline constexpr size_t kArticleLineBytes = 80;
inline constexpr int kNewsWindowDays = 5;

// The id (17 characters), the big and sub letters, then "hh:mm      title"
// with the title unscrambled and its four entities replaced.
std::string NewsEntryText(const NEWS_TITLE& title);
// The display text of an entry (from the time on); empty when it has none.
std::string_view NewsDisplayText(std::string_view entry);
// The first "/"-ended keyword found in `text`: text after the last "/" is no
// keyword, an empty one matches everything.
bool HasNewsKeyword(std::string_view keywords, std::string_view text);
// Removes from the tail the entries whose id is older than the head's id
// five calendar days earlier; an invalid head date removes nothing.
void TrimOldNewsTitles(std::deque<std::string>& entries);

// A title id as the feed and the history server give it: 17 digits (its
// receipt time). Anything else never becomes a file name or an address.
bool IsNewsTitleId(std::string_view id);
// "<id>.N", the article file of a title, only for a well-formed id.
std::optional<std::string> ArticleFileName(std::string_view id);
// NEWS\<id>.N, install-relative.
std::string ArticleLocalPath(const std::string& fileName);

// The text of each whole 80-byte line of an article file, unscrambled, up
// to its first NUL; a shorter last piece is ignored.
std::vector<std::string> ArticleLines(std::string_view fileBytes);
// The most an article file holds: 4,000 lines, far longer than any
// article; a download stops past it.
inline constexpr size_t kMaxArticleLines = 4000;
inline constexpr size_t kMaxArticleBytes = kMaxArticleLines * kArticleLineBytes;
enum class ArticleVerdict { Sound, TooLarge, NotArticle };
// Whether bytes from outside read as an article file: at most
// kMaxArticleLines lines, at least the title's, and their texts GBK with no
// control character but a tab or a line end (the eight bytes before the
// title carry no meaning).
ArticleVerdict CheckArticleFile(std::string_view fileBytes);
// A line as readers show it: without its trailing blanks; an all-blank line
// keeps its first character.
std::string WithoutTrailingBlanks(std::string_view line);
// Cuts text into display lines of `budget` bytes: a byte above 128 begins a
// double-byte character, a character below 32 ends its line.
std::vector<std::string> WrapNewsText(std::string_view text, int budget);

// The file name proposed for saving the entry's article: its title trimmed,
// without trailing dots or a leading one, the characters a file name cannot
// hold replaced by their full-width forms.
std::string ProposedArticleFileName(std::string_view entry);

// The node's title height after a zoom of the list, and its text height
// after a zoom of the article.
int ZoomedTitleHeight(int height, bool zoomIn);
int ZoomedTextHeight(int height, bool zoomIn);
