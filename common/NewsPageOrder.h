#pragma once
// The partner news site sends its news pages with their first 559 bytes
// rearranged by five rotations that the site and the terminal share; each
// rotation moves a block of bytes from the end of a range to its front.
#include <cstddef>
#include <string>

inline constexpr size_t kNewsRearrangedBytes = 559;
// The site's rearranged pages: breaking news and headlines.
inline constexpr const char* kBreakingNewsPath = "/hcn/02/tenvar_hcn_t_news.shtml";
inline constexpr const char* kHeadlinesPath = "/hcn/02/tenvar_hcn_yaowen.shtml";

// The page as the site wrote it; a text shorter than 559 bytes was not
// rearranged and stays as it is.
void RestoreNewsPage(std::string& text);
// The site's side: what it sends for a page. Shorter texts go as they are.
void RearrangeNewsPage(std::string& text);
