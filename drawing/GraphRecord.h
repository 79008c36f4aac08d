#pragma once
// The fields of a drawn object that a page keeps, and the objects made
// from them when a page is read.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CDrawnObject;
class CGraph;

struct GraphFields {
    int32_t m_nTypeId = 0;  // GraphTypeId, 0 for any other class
    int32_t m_bDown = 0;
    int32_t m_nPane = 0;
    double m_LgPoint[2][3] = {};
    int32_t m_nPointCount = 0;
    uint8_t m_bShowValue = 0;
    int32_t m_nCycle = 0;
    std::string m_strCode;
    double m_dSlope = 0;
    int32_t m_nLineCount = 0;
    int32_t m_crColor = 0;
    int32_t m_nCycleBars = 0;
    int32_t m_nCycleWidth = 0;
    std::string m_szText;
    int32_t m_nLineStyle = 0;
    int32_t m_nDrawType = 0;
    friend bool operator==(const GraphFields&, const GraphFields&) = default;
};

// What a page keeps of an object; an object of no drawn class keeps type 0.
GraphFields FieldsOf(const CDrawnObject& object);
std::vector<GraphFields> FieldsOf(const std::list<CDrawnObject*>& list);
// A new object of the record's type with its fields; its pixel points are
// laid out when its chart shows it.
std::unique_ptr<CGraph> MakeGraph(const GraphFields& fields);
void AppendGraphs(const std::vector<GraphFields>& records, std::list<CDrawnObject*>& list);
