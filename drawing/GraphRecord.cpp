/*
 * Turns drawn objects into plain field records and back, so that a page can keep them. The two
 * forms of FieldsOf read one object or a whole list, passing over null entries; MakeGraph builds a
 * fresh object from a record, and AppendGraphs adds such objects to a list. Text length, point
 * count and slope are checked on the way.
 */
#include "drawing/GraphRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "drawing/Graph.h"

GraphFields FieldsOf(const CDrawnObject& object) {
    GraphFields f;
    const auto* g = dynamic_cast<const CGraph*>(&object);
    // An object that is not a CGraph keeps its draw type alone; the other fields stay at their
    // defaults.
    if (!g) {
        f.m_nDrawType = object.DrawType();
        return f;
    }
    f.m_nTypeId = g->GraphTypeId();
    f.m_bDown = f.m_nTypeId == 1 ? g->m_bDown : 0;
    f.m_nPane = g->m_nPane;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3; ++i) f.m_LgPoint[row][i] = g->m_LgPoint[row][i];
    f.m_nPointCount = g->m_nPointCount;
    f.m_bShowValue = g->m_bShowValue;
    f.m_nCycle = g->m_nCycle;
    f.m_strCode = g->m_strCode;
    // NOTE: a slope is always finite (see CGraph::SlopeOf); a NaN from any
    // other source is not written into the page.
    f.m_dSlope = std::isfinite(g->m_dSlope) ? g->m_dSlope : 0.0;
    f.m_nLineCount = g->m_nLineCount;
    f.m_crColor = static_cast<int32_t>(g->m_crColor);
    f.m_nCycleBars = g->m_nCycleBars;
    f.m_nCycleWidth = g->m_nCycleWidth;
    f.m_szText = std::string(g->m_szText, strnlen(g->m_szText, 20));
    f.m_nLineStyle = g->m_nLineStyle;
    f.m_nDrawType = g->m_nDrawType;
    return f;
}

std::vector<GraphFields> FieldsOf(const std::list<CDrawnObject*>& list) {
    std::vector<GraphFields> records;
    for (const CDrawnObject* object : list)
        if (object) records.push_back(FieldsOf(*object));
    return records;
}

std::unique_ptr<CGraph> MakeGraph(const GraphFields& f) {
    std::unique_ptr<CGraph> g = MakeGraphOfType(f.m_nTypeId, f.m_bDown == 1);
    g->m_nPane = f.m_nPane;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3; ++i) g->m_LgPoint[row][i] = f.m_LgPoint[row][i];
    // Later code indexes point arrays by this count, so a record with a count of -3 gives 0.
    g->m_nPointCount = std::clamp(f.m_nPointCount, 0, kMaxGraphPoints);
    g->m_bShowValue = f.m_bShowValue;
    g->m_nCycle = f.m_nCycle;
    g->m_strCode = f.m_strCode;
    g->m_dSlope = std::isfinite(f.m_dSlope) ? f.m_dSlope : 0.0;
    g->m_nLineCount = f.m_nLineCount;
    g->m_crColor = static_cast<uint32_t>(f.m_crColor);
    g->m_nCycleBars = f.m_nCycleBars;
    g->m_nCycleWidth = f.m_nCycleWidth;
    std::memcpy(g->m_szText, f.m_szText.data(), std::min<size_t>(f.m_szText.size(), 20));
    g->m_nLineStyle = f.m_nLineStyle;
    g->m_nDrawType = f.m_nDrawType;
    return g;
}

void AppendGraphs(const std::vector<GraphFields>& records, std::list<CDrawnObject*>& list) {
    // release() hands ownership to the list, which holds raw pointers; whoever takes an object out
    // must delete it.
    for (const GraphFields& f : records) list.push_back(MakeGraph(f).release());
}
