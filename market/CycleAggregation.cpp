#include "market/CycleAggregation.h"

#include <algorithm>
#include <optional>

#include "market/DateRoutines.h"

namespace {

// A bar the N-minute builder steps over: no day or month, or dated before 1970.
bool IsSkippedBar(const stock& bar) { return bar.day == 0 || bar.month == 0 || bar.year <= 1969; }

int64_t MinutesBetween(const stock& from, const stock& to) {
    return (WallSecondsOfBar(to) - WallSecondsOfBar(from)) / 60;
}

// The calendar date of a day bar as BarDateToTm normalises it (the 31st of
// April is the 1st of May), without its local-time conversion; none when
// BarDateToTm would refuse the date.
std::optional<WallFields> DateOfBar(const stock& bar) {
    if (bar.day < 1 || bar.day > 31 || bar.month < 1 || bar.month > 12 || bar.year < 1900) return std::nullopt;
    return ToWallFields(WallSeconds(bar.year, bar.month, bar.day));
}

// The key that groups day bars into month, quarter or year bars; the week
// has none (its bars are grouped by IsSameWeek).
int CalendarGroupKey(int cycle, const WallFields& date) {
    switch (cycle) {
    case DATATYPE_MONTH:
        return date.year * 12 + date.month - 1;
    case DATATYPE_QUARTER:
        return date.year * 4 + (date.month - 1) / 3;
    default:
        return date.year;
    }
}

}  // namespace

int CycleMinutes(int cycle, int anyMinutes) {
    switch (cycle) {
    case DATATYPE_MIN3: return 3;
    case DATATYPE_MIN5: return 5;
    case DATATYPE_MIN10: return 10;
    case DATATYPE_MIN15: return 15;
    case DATATYPE_MIN60: return 60;
    case DATATYPE_MIN90: return 90;
    case DATATYPE_MIN120: return 120;
    case DATATYPE_MIN180: return 180;
    case DATATYPE_ANY_MINUTES: return anyMinutes;
    default: return 0;
    }
}

void AlignCycleStart(stock& bar, int minutes, bool option180) {
    if (minutes < 1) return;
    if (minutes < 60) {
        bar.minute = static_cast<uint8_t>(bar.minute - bar.minute % minutes);
        return;
    }
    if (minutes == 180 && option180) {
        const int hour = bar.hour - (bar.hour + 1) % 3;
        bar.minute = 0;
        if (hour >= 0) {
            bar.hour = static_cast<uint8_t>(hour);
            return;
        }
        SetBarTime(bar, WallSeconds(bar.year, bar.month, bar.day - 1, 23, 0));
        return;
    }
    int minuteOfDay = bar.hour * 60 + bar.minute;
    minuteOfDay -= minuteOfDay % minutes;
    bar.hour = static_cast<uint8_t>(minuteOfDay / 60);
    bar.minute = static_cast<uint8_t>(minuteOfDay % 60);
}

void MergeBarPrices(stock& into, const stock& bar) {
    // Packed fields are compared by value: std::max would bind references to them.
    const int32_t high = bar.high;
    const int32_t low = bar.low;
    if (high > into.high) into.high = high;
    if (low < into.low) into.low = low;
    into.close = bar.close;
}

void MergeBarInto(stock& into, const stock& bar, AmountRule rule) {
    into.volume += bar.volume;
    into.amount = rule == AmountRule::Summed ? into.amount + bar.amount : bar.amount;
    MergeBarPrices(into, bar);
}

std::unique_ptr<BarSeries> BuildMinuteBars(const BarSeries* source, int minutes, AmountRule rule, bool option180) {
    if (minutes < 1) return nullptr;
    auto output = std::make_unique<BarSeries>();
    if (!source || source->empty()) return output;
    const BarSeries& bars = *source;
    output->reserve(bars.size() / static_cast<size_t>(std::min(minutes, 60)) + 2);

    stock current = bars[0];
    AlignCycleStart(current, minutes, option180);
    for (size_t i = 1; i < bars.size(); ++i) {
        const stock* bar = &bars[i];
        if (i + 1 < bars.size()) {
            const stock& next = bars[i + 1];
            if (!HasValidBarTime(*bar) || !HasValidBarTime(next)) break;
            // A bar followed by an earlier one is out of order: the later of
            // the two is dropped, one step only.
            if (CompareBarTime(next, *bar)) bar = &bars[++i];
        }
        if (!HasValidBarTime(current)) break;
        if (IsSkippedBar(*bar)) continue;
        if (MinutesBetween(current, *bar) >= minutes) {
            output->push_back(current);
            current = *bar;
            AlignCycleStart(current, minutes, option180);
        } else {
            MergeBarInto(current, *bar, rule);
        }
    }
    output->push_back(current);
    output->shrink_to_fit();
    return output;
}

std::unique_ptr<BarSeries> BuildCalendarBars(const BarSeries* source, int cycle, AmountRule rule) {
    if (cycle < DATATYPE_WEEK || cycle > DATATYPE_YEAR) return nullptr;
    auto output = std::make_unique<BarSeries>();
    if (!source || source->empty()) return output;
    const BarSeries& bars = *source;

    stock current = bars[0];
    const std::optional<WallFields> firstDate = DateOfBar(current);
    if (!firstDate) return output;
    // NOTE: the group key holds the year as well as the month, so the same
    // month of two years never falls into one bar.
    int groupKey = CalendarGroupKey(cycle, *firstDate);
    for (size_t i = 1; i < bars.size(); ++i) {
        const stock& bar = bars[i];
        const std::optional<WallFields> date = DateOfBar(bar);
        if (!date) break;
        bool sameGroup;
        if (cycle == DATATYPE_WEEK) {
            sameGroup = IsSameWeek(current.year, current.month, current.day, bar.year, bar.month, bar.day);
        } else {
            const int key = CalendarGroupKey(cycle, *date);
            sameGroup = key == groupKey;
            groupKey = key;
        }
        if (!sameGroup) {
            output->push_back(current);
            current = bar;
            continue;
        }
        MergeBarInto(current, bar, rule);
        if (cycle == DATATYPE_WEEK) {
            current.year = bar.year;
            current.month = bar.month;
            current.day = bar.day;
        }
    }
    output->push_back(current);
    output->shrink_to_fit();
    return output;
}
