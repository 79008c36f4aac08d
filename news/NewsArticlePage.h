#pragma once
// The local page of an article: its lines cut into paragraphs, the first
// the title, and put into the page template's marks.
#include <functional>
#include <string>
#include <vector>

struct NewsArticlePage {
    std::string title;  // the first paragraph, its paragraph marks blanked
    std::string body;   // the later ones, "<br/>" blanked, closed by "</p>"
    std::string html;   // the template with its marks replaced
};

// `lines` are the article file's line texts; `newsLine` the title's entry
// (its first 12 characters give the time shown).
NewsArticlePage BuildArticlePage(const std::vector<std::string>& lines, const std::string& pageTemplate,
                                 const std::string& newsLine, const std::string& backgroundPath);

// The source's address of a news line from the address template its big
// letter selects ("[DATE]" and "[ID]" replaced); empty when none applies.
std::string NewsSourceAddress(const std::string& newsLine, const std::function<std::string(const std::string& key)>& urlTemplate);
