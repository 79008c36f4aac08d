#pragma once
// A page is a binary tree of panes. A split node divides its rectangle into
// two rows or two columns and owns both sub-trees; a leaf is one pane and
// carries what its view needs. The chart reads a node through CChartNode:
// the view type, the chart data, the parent, the font and the zoom flag are
// those of the base; a quote grid reads the list fields of CQuoteListNode.
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "lists/QuoteListNode.h"
#include "drawing/GraphRecord.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {
class Window;
}
class CChildFrame;
class PaneView;

struct tagNewsCategory {
    char m_cId = 0;
    int32_t m_nSelected = 0;
    std::string m_strName;
    friend bool operator==(const tagNewsCategory&, const tagNewsCategory&) = default;
};

struct tagBigNewsCategory {
    char m_cId = 0;
    int32_t m_nSelected = 0;
    std::string m_strName;
    std::vector<tagNewsCategory> m_aSub;
    friend bool operator==(const tagBigNewsCategory&, const tagBigNewsCategory&) = default;
};

struct tag_news_template {
    int32_t m_nKind = 0;  // 0 categories, 1 text, 2 text and categories
    std::string m_strText;
    std::string m_strName;
    std::vector<tagBigNewsCategory> m_aBig;
    friend bool operator==(const tag_news_template&, const tag_news_template&) = default;
};

class CTree : public CQuoteListNode {
public:
    CTree();
    ~CTree() override;
    CTree(const CTree&) = delete;
    CTree& operator=(const CTree&) = delete;

    CTree* Parent() const { return static_cast<CTree*>(m_pParent); }
    bool IsLeaf() const { return !m_pFirstChild && !m_pSecondChild; }
    const std::vector<std::string>* ColumnTitles() const override { return &m_TitleList; }
    bool IsActivePane() const override { return m_bActive == 1; }
    const std::vector<std::string>* CodeList() const override { return &m_CodeList; }
    bool IsSplit() const override { return m_pFirstChild && m_pSecondChild; }
    void MakeActivePane() override;
    CChartNode* ActivePaneOfPage() override;
    void TakeCode(std::string_view code, int decimals) override;
    // Answered from the row of the node's view type.
    PaneChart PaneOfChart() const override;
    void ShowInstead(ChartScreen screen) override;
    QuoteListKind ListOfPane() const override;
    // Takes over the chart data; null removes it.
    void SetDrawViewInfo(std::unique_ptr<CDrawViewInfo> info);
    // Hands the chart data over; the node is left without any.
    std::unique_ptr<CDrawViewInfo> TakeDrawViewInfo();
    CDrawViewInfo* DrawViewInfo() const { return m_pViewInfo; }
    // Moves the source's code and title lists here and copies the column
    // arrays and the list mode.
    CTree& CopyFrom(CTree& source);
    // The key's first '*' replaced by `digit`; false when there is none.
    static bool ReplaceFirstAsterisk(char (&key)[12], char digit);

    int32_t m_nSplitType = 0;  // 0 leaf, 1 two rows, 2 two columns
    int32_t m_nExtra = 0;
    int32_t m_nFontHeight1 = -15;
    int32_t m_nFontHeight2 = -15;
    int32_t m_nHtmlIndex = -1;
    platform::ui::Window* m_pDownLoadView = nullptr;  // Not owned.
    char m_szKey[12];
    int32_t m_nSaveValue = 0;
    int32_t m_bCodesCollected = 0;
    PaneView* m_pView = nullptr;  // Not owned: its window's.
    int32_t m_bRebuilding = 0;
    std::string m_strKelmCode;
    int32_t m_nDayOffset = 0;
    int32_t m_nNewsType = 0;
    int32_t m_nNewsParam1 = 0;
    int32_t m_nNewsParam2 = 0;
    std::string m_strNewsKey;
    std::vector<tagBigNewsCategory> m_BigNewsCategory;
    std::vector<tag_news_template> m_NewsTemplate;
    char m_szNewsTemplateSel[20] = {};
    char m_szCode[7] = {};
    int32_t m_nCodeParam = 0;
    int32_t m_nDecimal = 0;
    std::unique_ptr<CTree> m_pFirstChild;   // Owned.
    std::unique_ptr<CTree> m_pSecondChild;  // Owned.
    int32_t m_nListMode = 5;
    std::string m_strName;
    std::array<int32_t, 11> m_nFormRow{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    std::array<int32_t, 19> m_nFormRow2{0, 1, 2, 3, 4, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int32_t, 8> m_nTickColumn{0, 1, 2, 3, 4, 5, 6, 7};
    // Not kept in the template: the tick list's display mode (0 single
    // page, 1 multi-page).
    int32_t m_nTickDisplay = 0;
    // Set once the user picks the tick list's titles, so that the binding
    // keeps them (a saved pick is known by its titles, see the tick list).
    int32_t m_bTickTitlesChosen = 0;
    int32_t m_nSortColumn = -1;
    int32_t m_nCountry = 0;
    std::string m_strCalendarDate;
    int32_t m_nTodayStyle = 1;

private:
    std::unique_ptr<CDrawViewInfo> m_pDrawViewInfo;  // Owned; m_pViewInfo points at it.
};

// The first active node in pre-order (node, first sub-tree, second); null when none.
CTree* SearchActive(CTree* node);
// The root of the page a node belongs to.
CTree& PageRoot(CTree& node);
// The keys of a tree built in memory: the root "0" and eleven '*', each
// pane its parent's key with the first '*' made '0' (first) or '1' (second).
void AssignNodeKeys(CTree& root);
// Every node of a tree in pre-order.
void ForEachNode(CTree* node, const std::function<void(CTree&)>& visit);
// Makes `node` a split node of `splitType` over the two sub-trees.
void AdoptChildren(CTree& node, int splitType, std::unique_ptr<CTree> first, std::unique_ptr<CTree> second);

// One page image of the history.
class CTptContent {
public:
    CTptContent() = default;
    explicit CTptContent(std::string bytes) : m_Data(std::move(bytes)) {}
    const std::string& Data() const { return m_Data; }
    int32_t Length() const { return static_cast<int32_t>(m_Data.size()); }

private:
    std::string m_Data;
};

// One open page of the main frame: its tree, its frame and its history.
class CTreeList {
public:
    static constexpr size_t kHistoryLimit = 50;

    bool PushBack(std::unique_ptr<CTptContent> image);
    bool PushForward(std::unique_ptr<CTptContent> image);
    std::unique_ptr<CTptContent> PopBack();
    std::unique_ptr<CTptContent> PopForward();
    void ClearForward() { m_ForwardList.clear(); }
    size_t BackCount() const { return m_BackList.size(); }
    size_t ForwardCount() const { return m_ForwardList.size(); }

    CChildFrame* m_pFrame = nullptr;  // Not owned: its window's.
    std::unique_ptr<CTree> m_pRoot;   // Owned.
    int32_t m_bModify = 0;
    int32_t m_bLinked = 0;
    int32_t m_bLocked = 0;
    std::string m_strName;
    int32_t m_bOpened = 0;
    std::string m_strPath;
    int32_t m_bIsSel = 0;
    int32_t m_bRebuilding = 0;

private:
    std::list<std::unique_ptr<CTptContent>> m_BackList;     // head oldest, tail newest
    std::list<std::unique_ptr<CTptContent>> m_ForwardList;
};
