#pragma once
// The figures a user draws on a chart: one base class, one small class per
// figure. An object keeps logical points (bar position, value) that follow
// the bars and pixel points it is painted from; it paints itself into its
// pane's rectangle, in XOR on screen so that a second drawing erases it.
#include <cstdint>
#include <memory>
#include <string>

#include "drawing/GraphHost.h"
#include "market/DrawnObject.h"
#include "platform/ui/DeviceContext.h"

// The tool a chart has current, and the kind an object was placed with.
enum DrawToolKind {
    kToolPriceLabel = 0,
    kToolGannUp = 1,
    kToolGannDown = 2,
    kToolParaLine = 3,
    kToolGoldLine = 4,
    kToolSinLine = 5,
    kToolPipe = 6,
    kToolParaPipe = 7,
    kToolBox = 8,
    kToolDelete = 9,
    kToolNone = 10,
    kToolRay = 11,
    kToolSegment = 12,
    kToolHorLine = 13,
    kToolVerLine = 14,
    kToolFiveWave = 15,
    kToolThreeWave = 16,
    kToolHeadShoulder = 17,
    kToolWMLine = 18,
    kToolCycleLine = 19,
    kToolSymLine = 20,
    kToolFibonacci = 21,
    kToolPercentLine = 22,
    kToolRangleRule = 23,
    kToolMeasureTarget = 24,
    kToolGumpLine = 25,
    kToolSRLine = 26,
    kToolCircle = 27,
    kToolSemicircle = 28,
    kToolRegression = 29,
    kToolArrow = 30,
    kToolText = 32,
    kToolTradeMarker = 33,
};

inline constexpr int kMaxGraphPoints = 7;
inline constexpr platform::ui::ColorRef kLabelBoxColor = 0x00C0FF;

class CGraph : public CDrawnObject {
public:
    CGraph() = default;
    ~CGraph() override = default;
    CGraph(const CGraph&) = delete;
    CGraph& operator=(const CGraph&) = delete;

    int32_t DrawType() const override { return m_nDrawType; }
    // NOTE: a drawn object is always its list's, also one an older page
    // restored with kind -1, which would otherwise never be freed.
    bool OwnedBySecondList() const override { return true; }
    // The type a page record saves: 0 for a plain object or a trade marker.
    virtual int GraphTypeId() const { return 0; }

    platform::ui::Point GetPoint(int i) const { return m_Point[i]; }
    // The pen of the style and colour set up, XOR unless printing, then Draw.
    void DrawWithPen(platform::ui::DeviceContext& dc);
    virtual void Draw(platform::ui::DeviceContext&) {}
    void DrawLabel(platform::ui::DeviceContext& dc, int x, int y, const std::string& text);
    void DrawValue(platform::ui::DeviceContext& dc, int x, int y, double value, double percent);

    // Drawing helpers, all clipped to m_BoundRect.
    void DrawLine(platform::ui::DeviceContext& dc, int x0, int y0, int x1, int y1);
    void DrawRay(platform::ui::DeviceContext& dc, int x, int y, double degrees);
    platform::ui::Point EdgeIntersect(platform::ui::Point p, platform::ui::Point q, double slope, int side) const;
    bool ClipSegment(platform::ui::Point& p, platform::ui::Point& q) const;
    void DrawHandles(platform::ui::DeviceContext& dc, int x, int y);
    bool Inside(platform::ui::Point p) const { return m_BoundRect.Contains(p); }
    // The dotted pen of level lines and guide rays.
    platform::ui::Pen LevelPen() const;
    platform::ui::Pen StylePen() const;
    // Slope of P0 to P1; NOTE: 0 for a zero-length or vertical pair, never a
    // division by zero (a plain click gives such an object, and it is saved).
    double SlopeOf(int a, int b) const;

    std::string m_strCode;
    int32_t m_nCycle = 0;
    int32_t m_nDrawType = -1;
    GraphHost* m_pView = nullptr;  // Not owned.
    int32_t m_nPane = 0;
    platform::ui::ColorRef m_crFrame = 0x00FF80;
    platform::ui::Rect m_BoundRect{60, 60, 600, 500};
    double m_LgPoint[2][kMaxGraphPoints] = {};
    platform::ui::Point m_Point[kMaxGraphPoints] = {};
    int32_t m_nPointCount = 0;
    int32_t m_bPrint = 0;
    uint8_t m_bShowValue = 0;
    uint8_t m_bSelected = 0;
    double m_dSlope = 0.0;
    int32_t m_nLineCount = 0;
    platform::ui::ColorRef m_crColor = 0xFFFFFF;
    int32_t m_nCycleBars = 0;
    int32_t m_nCycleWidth = 0;
    char m_szText[21] = {};
    int32_t m_nLineStyle = 0;
    char m_szDate[16] = {};
    // Gann fans: 1 for the descending fan.
    int32_t m_bDown = 0;
    // Trade markers: the text before the price and the label box's offset.
    std::string m_strText;
    int32_t m_nOffsetX = 25;
    int32_t m_nOffsetY = -25;
};

#define DEVA_GRAPH_CLASS(Name, typeId)                                   \
    class Name : public CGraph {                                         \
    public:                                                              \
        int GraphTypeId() const override { return typeId; }              \
        void Draw(platform::ui::DeviceContext& dc) override;             \
    };

DEVA_GRAPH_CLASS(CGump, 1)
DEVA_GRAPH_CLASS(CPtValue, 2)
DEVA_GRAPH_CLASS(CParaLine, 3)
DEVA_GRAPH_CLASS(CGoldLine, 4)
DEVA_GRAPH_CLASS(CBox, 5)
DEVA_GRAPH_CLASS(CParaPipe, 6)
DEVA_GRAPH_CLASS(CPipe, 7)
DEVA_GRAPH_CLASS(CSinLine, 8)
DEVA_GRAPH_CLASS(CRayLine, 9)
DEVA_GRAPH_CLASS(CSegmentLine, 10)
DEVA_GRAPH_CLASS(CHorLine, 11)
DEVA_GRAPH_CLASS(CVerLine, 12)
DEVA_GRAPH_CLASS(CFiveWave, 13)
DEVA_GRAPH_CLASS(CThreeWave, 14)
DEVA_GRAPH_CLASS(CHeadShoulder, 15)
DEVA_GRAPH_CLASS(CWMLine, 16)
DEVA_GRAPH_CLASS(CCycleLine, 17)
DEVA_GRAPH_CLASS(CSymLine, 18)
DEVA_GRAPH_CLASS(CFibonacci, 19)
DEVA_GRAPH_CLASS(CPercentLine, 20)
DEVA_GRAPH_CLASS(CRangleRule, 21)
DEVA_GRAPH_CLASS(CMeasureTarget, 22)
DEVA_GRAPH_CLASS(CGumpLine, 23)
DEVA_GRAPH_CLASS(CSRLine, 24)
DEVA_GRAPH_CLASS(CCircleLine, 25)
DEVA_GRAPH_CLASS(CSemicircleLine, 26)
DEVA_GRAPH_CLASS(CRegression, 27)
DEVA_GRAPH_CLASS(CUpArrow, 28)
DEVA_GRAPH_CLASS(CDownArrow, 29)
DEVA_GRAPH_CLASS(CInsertText, 30)
DEVA_GRAPH_CLASS(CZbptValue, 0)
#undef DEVA_GRAPH_CLASS

// A new object of a saved type (0 a plain object that draws nothing), as
// the page readers create them.
std::unique_ptr<CGraph> MakeGraphOfType(int typeId, bool down);
// The object a tool kind places with its points and count set; null for a
// kind that places nothing.
std::unique_ptr<CGraph> MakeGraphForTool(int kind, bool down);
// Number of points of a kind's figure.
int PointCountOfKind(int kind);
