#pragma once
// The bare compact news list of a page pane (view type `CompactNews`): the stored news
// titles that pass the pane's categories and its first template, newest
// first, one 31-pixel row each on dark bands. The live titles join it one
// by one as they arrive.
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "common/controls/MyScrollBar1.h"
#include "market/NewsTitle.h"
#include "pages/BlankView.h"
#include "platform/ui/Bitmap.h"

class CTree;

// A list entry: the 17-character news id, the two category letters, then the
// display text "MM月DD日 hh:mm title".
std::string CompactNewsEntry(const NEWS_TITLE& title);
// Whether titles of these letters are listed in `node`'s pane while its
// template `templateIndex` is the current one.
bool IsCompactNewsCategoryShown(const CTree* node, int templateIndex, char big, char sub);
// Drops from the tail the entries older than the news day span before the
// head entry's id.
void TrimToTimeWindow(std::deque<std::string>& entries);

class CNewsView4 : public CBlankView {
public:
    static constexpr int kRowHeight = 31;
    static constexpr int kNewsDaySpan = 7;
    static constexpr uint32_t kVertBarId = 115;
    static constexpr uint32_t kBarSkin = 616;
    // The bar stands at the right edge from this far below the top.
    static constexpr int kBarTop = 32;

    // All the stored history titles, rebuilt for the node's categories.
    void RefreshTitles();
    // The live titles [from, to) that pass; returns how many passed the
    // category filter.
    int BuildTitleList(int from, int to);
    void BuildHistoryList(int from, int to);
    void ShiftSelection(int rows);
    // It takes the newest live title only.
    void TakeDocumentEvent(DocumentEvent event, int count) override;

    const std::deque<std::string>& Entries() const { return m_Entries; }
    int SelectedRow() const { return m_nSelRow; }
    int FirstRow() const { return m_nFirstRow; }
    // The display text of a row (without its id and letters).
    static std::string_view DisplayText(std::string_view entry);
    CMyScrollBar1& VerticalBar() { return m_wndVertBar; }

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    bool OnMouseWheel(uint32_t flags, int delta, platform::ui::Point screenPoint) override;
    // WM_VSCROLL from the bar.
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

    const struct tag_news_template* CurrentTemplate() const;
    void SearchTitles(std::string_view keywords);
    // A scroll code of the bar, the wheel or the keys; positions in percent.
    void OnVScroll(int code, int position);
    // The bar's range for the entries, its thumb at `position` (percent).
    void UpdateVertBar(int position);
    // The percent position of the first row.
    int RowPosition() const;
    // The rows the list area shows; the list starts at ListOrigin().
    int VisibleRows() const;
    virtual platform::ui::Point ListOrigin() const { return {0, 0}; }
    // The rows from the first visible one on the bands of `area`, a bitmap
    // of the list's size.
    void PaintRows(platform::ui::DeviceContext& dc, const platform::ui::Rect& area) const;

    std::deque<std::string> m_Entries;
    int m_nTemplate = 0;  // the bare list keeps its first template
    int m_nFirstRow = 0;
    int m_nSelRow = 0;

private:
    // Whether the entry passes the current template's keywords (kind 2).
    bool PassesKeywords(const std::string& entry) const;
    void AddEntry(const std::string& entry, bool checkHead);

    CMyScrollBar1 m_wndVertBar;
    std::optional<platform::ui::Bitmap> m_BarSkin;
};
