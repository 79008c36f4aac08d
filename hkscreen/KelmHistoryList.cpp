/*
 * Turns the day bars of one year into rows of text and sorts a list by such texts. YearRows only
 * returns the rows; SortRows works on whatever texts the list holds, so the comparison has to undo
 * the number formatting. A title click sets the column and direction that CompareItems reads, then
 * sorts at once.
 */
#include "hkscreen/KelmHistoryList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using platform::ui::ListItemColors;

namespace {

constexpr int kColumnCount = 9;
constexpr int kDateColumn = 1;

// NOTE: the quantity columns carry thousands separators, which would stop a
// plain number read at the first comma; they are skipped.
double NumberOf(const std::string& text) {
    // "1,234,567" reads as 1234567 rather than 1; an empty text gives 0.
    std::string digits;
    for (char c : text)
        if (c != ',') digits += c;
    return std::strtod(digits.c_str(), nullptr);
}

// Inserts from the right, so the positions still to come stay valid: 1234567 becomes 1234,567,
// then 1,234,567.
std::string Grouped(int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return value < 0 ? "-" + digits : digits;
}

std::string Price(int32_t value, double divisor) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value / divisor);
    return text;
}

}  // namespace

// The number column 0, selected at the start, and a column either row lacks compare as equal.
int CKelmHistoryList::CompareItems(const Row& first, const Row& second) const {
    const size_t column = static_cast<size_t>(m_nSortColumn);
    int result = 0;
    if (column < first.size() && column < second.size()) {
        // Text order is date order because YearRows pads month and day: 2024/02/10 comes before
        // 2024/10/02.
        if (m_nSortColumn == kDateColumn) {
            const int order = first[column].compare(second[column]);
            result = order < 0 ? -1 : order > 0 ? 1 : 0;
        } else if (m_nSortColumn > kDateColumn && m_nSortColumn < kColumnCount) {
            const double a = NumberOf(first[column]), b = NumberOf(second[column]);
            result = a < b ? -1 : a > b ? 1 : 0;
        }
    }
    return m_bAscending ? result : -result;
}

void CKelmHistoryList::OnColumnClick(int column) {
    if (column == 0) return;
    if (column == m_nSortColumn) {
        m_bAscending = !m_bAscending;
    } else {
        m_nSortColumn = column;
        m_bAscending = 1;
    }
    SortRows();
}

// NOTE: every row is read out before sorting, so the comparison never reads
// a list that the sort is reordering; each row's number is its new index.
void CKelmHistoryList::SortRows() {
    const int count = GetItemCount();
    std::vector<Row> rows(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row)
        for (int column = 0; column < kColumnCount; ++column) rows[static_cast<size_t>(row)].push_back(GetItemText(row, column));
    // Stable, so rows with equal values keep their present order in either direction.
    std::stable_sort(rows.begin(), rows.end(), [this](const Row& a, const Row& b) { return CompareItems(a, b) < 0; });
    // The number text in column 0 moves with its row; only the item data is renumbered.
    for (int row = 0; row < count; ++row) {
        for (int column = 0; column < kColumnCount; ++column)
            SetItemText(row, column, rows[static_cast<size_t>(row)][static_cast<size_t>(column)]);
        SetItemData(row, static_cast<uintptr_t>(row));
    }
}

void CKelmHistoryList::OnItemPrePaint(int row, ListItemColors& colors) const {
    if (row % 2 == 0) return;
    colors.custom = true;
    colors.text = platform::ui::Rgb(0, 0, 0);
    colors.back = kStripe;
}

// Walks back from the last bar and stops at the first of another year, so the bars must run oldest
// to newest; if the last bar is of another year, the result is empty.
std::vector<CKelmHistoryList::Row> CKelmHistoryList::YearRows(const std::vector<stock>& bars, int decimals, int year) {
    const double scale = std::pow(10.0, std::abs(decimals));
    // A negative count multiplies: with -2 the divisor is 0.01 and 5 shows as 500.000; with 3,
    // 12345 shows as 12.345.
    const double divisor = decimals < 0 ? 1.0 / scale : scale;
    std::vector<Row> rows;
    for (auto bar = bars.rbegin(); bar != bars.rend() && bar->year == year; ++bar) {
        char date[16];
        std::snprintf(date, sizeof date, "%d/%02d/%02d", bar->year, bar->month, bar->day);
        rows.push_back({std::to_string(rows.size() + 1), date, Price(bar->open, divisor), Price(bar->high, divisor),
                        Price(bar->low, divisor), Price(bar->close, divisor), "0.000", Grouped(bar->volume),
                        Grouped(bar->amount)});
    }
    return rows;
}
