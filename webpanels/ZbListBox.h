#pragma once
// The live-trade list's rows: black 80-pixel rows with the time and nickname
// over a two-line trade text. Pointing at a row's text underlines it, and a
// click there marks that trade on the chart; two small buttons on the hovered
// row's header ask for all trades of its trader or open the trader's page.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ListBox.h"

class ICommunityPanel;
struct tagTradeTrendData;
struct tagZbptPoint;

struct tagZbListItem {
    std::string strTime;
    std::string strDearName;
    std::string strTrade;
    // Filled by drawing, in the row's own coordinates (its top left at 0, 0).
    platform::ui::Rect rcHeader;
    platform::ui::Rect rcText;
    std::string strLoginCode;
};

class CZbListBox : public platform::ui::ListBox {
public:
    static constexpr uint32_t ID_USER_TRADES = 34000;  // "LEFT"
    static constexpr uint32_t ID_USER_DETAIL = 34001;  // "RIGHT"
    static constexpr uint32_t kUserTradesImage = 5500;
    static constexpr uint32_t kUserDetailImage = 5501;
    static constexpr int kRowHeight = 80;
    static constexpr int kButtonWidth = 16;
    static constexpr int kButtonHeight = 13;
    static constexpr platform::ui::ColorRef kLineColor = platform::ui::Rgb(68, 68, 68);
    static constexpr platform::ui::ColorRef kHighlightColor = platform::ui::Rgb(171, 0, 3);
    static constexpr platform::ui::ColorRef kTextColor = platform::ui::Rgb(255, 255, 255);
    static constexpr platform::ui::ColorRef kBackColor = platform::ui::Rgb(0, 0, 0);
    static constexpr const char* kDetailTitle = "用户交易详情";

    CZbListBox();
    ~CZbListBox() override;

    // The panel the list sits in; null outside a panel (then no button shows
    // and no click marks anything). Not owned.
    // NOTE: the pointer stands for the class tests of the list's ancestors:
    // given, the grand-parent is a panel; whether the panel's host is a
    // real-time page is the panel's own test, inside MarkSingleTrade.
    void SetPanel(ICommunityPanel* panel) { m_pPanel = panel; }
    // Adds `listText` as the row's string and stores the row under the new
    // index, replacing one stored there; the index.
    int AddItem(std::string_view listText, tagZbListItem row);
    void ResetItems();
    const tagZbListItem* Item(int row) const;
    // Where the row's header and text block were last drawn, in the list's
    // client coordinates as the row lies now; empty before it is drawn.
    platform::ui::Rect HeaderRectOf(int row) const;
    platform::ui::Rect TextRectOf(int row) const;
    int HoverRow() const { return m_nHoverRow; }
    // The list and row whose text block is underlined now, in the whole
    // program (one at a time); null and -1 for none.
    static const CZbListBox* HighlightedList();
    static int HighlightedRow();
    // The row buttons; null until the pointer first moves over the list.
    CBitmapButton* UserTradesButton() const { return m_pLeftButton.get(); }
    CBitmapButton* UserDetailButton() const { return m_pRightButton.get(); }
    void HideRowButtons();

    void DrawItem(platform::ui::DeviceContext& dc, const platform::ui::DrawItemInfo& item) override;
    int MeasureItem(int) override { return kRowHeight; }

    // The chart mark of a trade: its time, price and the label "买开  " and the like.
    static tagZbptPoint MarkOf(const tagTradeTrendData& trade);

protected:
    int OnCreate() override;
    void OnDestroy() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonDblClk(uint32_t flags, platform::ui::Point point) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    void CreateRowButtons();
    void PlaceRowButtons(int row);
    void UpdateHighlight(bool overText);
    void RedrawRow(int row);
    void MarkTradeOfRow(int row);
    std::string HoveredLoginCode() const;

    ICommunityPanel* m_pPanel = nullptr;
    int m_nHoverRow = -1;
    std::unique_ptr<CBitmapButton> m_pLeftButton;
    std::unique_ptr<CBitmapButton> m_pRightButton;
    std::map<int, tagZbListItem> m_mapItems;
    platform::ui::Font m_Font;
};
