#pragma once
// The tab strip above a news view's title list: one tab a news template,
// then the search tab "s". A click selects, a right-click on the selected
// template tab deletes it after a confirmation, a double-click opens the
// search again (search-result tabs) or the news settings.
#include <string>
#include <vector>

#include "platform/ui/Window.h"

class CNewsView;

class CNew_Tab : public platform::ui::Window {
public:
    static constexpr uint32_t kControlId = 145;
    static constexpr int kBandHeight = 18;
    static constexpr int kStripHeight = 20;  // one row of tabs

    void SetOwner(CNewsView* owner) { m_pOwner = owner; }
    void DeleteAllItems();
    void InsertItem(const std::string& text);
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    std::string ItemText(int index) const;
    int GetCurSel() const { return m_nSelected; }
    void SetCurSel(int index);
    void SetMinTabWidth(int width) { m_nMinWidth = width; }
    // The tab under a point of the strip; -1 for none.
    int HitTest(platform::ui::Point point) const;
    platform::ui::Rect ItemRect(int index) const;
    // The rows the tabs take in a strip this wide: tabs of one width wrap
    // onto further rows when the strip is too narrow for them.
    int RowsFor(int width) const;
    // The strip's height, the band above the list, at that width.
    int BandHeightFor(int width) const;

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonDblClk(uint32_t flags, platform::ui::Point point) override;

private:
    // NOTE: only the search tab is fixed at the end, so every template tab,
    // the last one included, can be deleted and drawn selected.
    bool IsTemplateTab(int index) const { return index >= 0 && index < GetItemCount() - 1; }
    // The width every tab takes: its longest caption's.
    int NaturalTabWidth() const;
    int TabsPerRow(int width) const;
    // NOTE: the rows hold every caption whole; only a strip narrower than
    // two tabs keeps one row, its tabs narrowed and their captions cut
    // with an ellipsis.
    bool WrapsAt(int width) const;
    int TabWidth() const;

    CNewsView* m_pOwner = nullptr;  // Not owned.
    std::vector<std::string> m_Items;
    int m_nSelected = -1;
    int m_nMinWidth = 21;
};
