#pragma once
// The chart pane's list of day bars: rows striped in two shades, sorted by a
// click on a column's title (again on the same column turns the order).
#include <cstdint>
#include <string>
#include <vector>

#include "market/Records.h"
#include "platform/ui/ListCtrl.h"

class CKelmHistoryList : public platform::ui::ListCtrl {
public:
    // The background of odd rows, whose text is black.
    static constexpr platform::ui::ColorRef kStripe = platform::ui::Rgb(220, 220, 220);

    using Row = std::vector<std::string>;

    // The sort comparison of two rows by the current sort column: -1, 0 or 1,
    // negated when descending.
    int CompareItems(const Row& first, const Row& second) const;
    // The rows of this year's day bars, newest first: number, date, open,
    // high, low, close, average, volume and amount texts.
    static std::vector<Row> YearRows(const std::vector<stock>& bars, int decimals, int year);

    int m_bAscending = 1;
    int m_nSortColumn = 0;

    void OnColumnClick(int column) override;
    void OnItemPrePaint(int row, platform::ui::ListItemColors& colors) const override;

private:
    void SortRows();
};
