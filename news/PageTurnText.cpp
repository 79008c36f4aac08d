#include "news/PageTurnText.h"

#include <algorithm>

#include "news/NewsTitleRules.h"

NewsArticleBuffers& TheNewsArticleBuffers() {
    static NewsArticleBuffers buffers;
    return buffers;
}

void CPageTurnText::Reset() {
    m_listLines.clear();
    m_nTurnStep = 0;
}

std::vector<std::string> CPageTurnText::Tick(const std::function<std::string()>& allText, int budget, int rows) {
    if (budget <= 0 || rows <= 0) return {};
    const int left = static_cast<int>(m_listLines.size());
    if (left / rows == m_nTurnStep + 1) m_nTurnStep = 0;
    // NOTE: a text shorter than two screens never meets the test above; it
    // begins again once what is left fits on one screen.
    if (left <= rows) m_nTurnStep = 0;
    std::string text;
    if (m_nTurnStep != 0) {
        const size_t dropped = std::min(m_listLines.size(), static_cast<size_t>(m_nTurnStep));
        for (size_t i = dropped; i < m_listLines.size(); ++i) text += m_listLines[i];
        m_nTurnStep = 0;
    } else {
        text = allText();
    }
    m_listLines = WrapNewsText(text, budget);
    ++m_nTurnStep;
    return {m_listLines.begin(), m_listLines.begin() + std::min<size_t>(m_listLines.size(), static_cast<size_t>(rows))};
}
