#pragma once
// What a quote grid reads and writes of the page node it shows: the page
// templates' node (CTree) carries these fields among its own, and the grid
// knows no more of it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/ChartNode.h"
#include "platform/ui/Geometry.h"

// Which quote list a page node shows.
enum class QuoteListKind : uint8_t {
    None,    // the node shows no quote list
    Quotes,  // the quote list of the user's codes
    Metals,  // the metals list of MetalCode.txt
    Oil,     // the oil list of OilCode.txt
};

class CQuoteListNode : public CChartNode {
public:
    static constexpr int kTitleSlots = 70;

    // The list the pane shows; the page node answers from its view type.
    virtual QuoteListKind ListOfPane() const { return QuoteListKind::None; }

    int32_t m_bActive = 0;
    uint8_t m_bFlag1 = 1;  // the title row shows
    uint8_t m_bShowHScroll = 1;
    uint8_t m_bShowVScroll = 1;
    platform::ui::Rect m_rcPane;
    std::vector<std::string> m_CodeList;
    std::vector<std::string> m_TitleList;
    std::array<int32_t, kTitleSlots> m_nTitleId{};
    std::array<int32_t, kTitleSlots> m_nTitleWidth{};
    int32_t m_nSelRow = -1;
    // The list's vertical position, kept while the pane shows another screen
    // and handed back to the list that returns.
    int32_t m_nListPosition = 0;
};
