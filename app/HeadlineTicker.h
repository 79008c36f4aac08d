#pragma once
// The headline ticker of the marquee: lines of the history and live title
// stores whose big category the marquee's letters let through (all when
// there are none), handed to the marquee bar.
#include <string>
#include <vector>

class CMarqueeStatus;
struct NEWS_TITLE;

class CHeadlineTicker {
public:
    explicit CHeadlineTicker(CMarqueeStatus& marquee) : m_Marquee(marquee) {}
    CHeadlineTicker(const CHeadlineTicker&) = delete;
    CHeadlineTicker& operator=(const CHeadlineTicker&) = delete;

    // The id, the two category letters, the feed's hour and minute and the title.
    static std::string TickerLine(const NEWS_TITLE& title);
    // The lines built anew (`clear` 1) or added to from the stores, then shown.
    void RefreshTicker(int clear);
    void AddRecentTickerTitles(int from, int to);
    // Live titles `from` to `to` added; 1 when one passed the letters.
    int AddTickerTitles(int from, int to);
    void ShowLatestNewsTitle();
    // Whether the last line is this title's (by its id).
    bool IsNewestLine(const NEWS_TITLE& title) const;
    // The letters chosen, and the lines built anew through them.
    void SetHeadlineCategories(std::vector<char> letters);
    // The letters as the settings hold them; the lines stay as they are.
    void SetCategories(std::vector<char> letters) { m_NewsTypes = std::move(letters); }
    const std::vector<char>& NewsTypeLetters() const { return m_NewsTypes; }
    const std::vector<std::string>& TickerLines() const { return m_TickerLines; }

private:
    bool PassesHeadlineFilter(const NEWS_TITLE& title) const;

    CMarqueeStatus& m_Marquee;  // Not owned: the frame's bar.
    std::vector<char> m_NewsTypes;
    std::vector<std::string> m_TickerLines;
};
