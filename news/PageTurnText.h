#pragma once
// The automatic page-turn display of a news pane: the texts of the ten
// newest listed articles wrapped to the pane, rolling up one line a tick
// and starting again from the first article once two to three screens of
// lines are left.
#include <array>
#include <functional>
#include <string>
#include <vector>

// The ten article buffers the page-turn display fills, shared by every news
// pane; their content is valid during one paint.
struct NewsArticleBuffer {
    int lineCount = 0;
    std::vector<std::string> lines;
};
using NewsArticleBuffers = std::array<NewsArticleBuffer, 10>;
NewsArticleBuffers& TheNewsArticleBuffers();

class CPageTurnText {
public:
    // One tick: the lines to show, at most `rows`. `allText` gives the
    // joined texts of the articles when the display begins again.
    std::vector<std::string> Tick(const std::function<std::string()>& allText, int budget, int rows);
    void Reset();

private:
    std::vector<std::string> m_listLines;
    int m_nTurnStep = 0;
};
