/*
 * Lays out the minute slots of a trading day and collects the labels that belong on them. A
 * session text becomes a start minute and a length, then each minute is either a forced boundary
 * mark or one that MakeTimeLabel may turn down. A day of several sessions goes through
 * AddSessionMinutes in order, because the slot base each session leaves behind is where the next
 * one starts.
 */
#include "chart/IntradaySessionGrid.h"

#include "chart/TimeAxis.h"

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// A session walked minute by minute: its opening minute (may lie before
// midnight of the day it ends on) and its length.
struct SessionSpan {
    int begin = 0;
    int count = 0;
};

bool SpanOf(std::string_view session, int shift, SessionSpan* span) {
    int begin = 0;
    int end = 0;
    if (!SessionBounds(session, &begin, &end)) return false;
    begin -= shift;
    end -= shift;
    // A session past midnight gets its end on the next day: "06:00-05:59" is 360 to 359, so the
    // end becomes 1799 and the length 1439.
    if (begin > end) end += kMinutesPerDay;
    *span = SessionSpan{begin, end - begin};
    return true;
}

// The second addition is for negative input, since % keeps the sign: -30 becomes 1410, which is
// 23:30.
int MinuteOfDay(int minutes) { return ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay; }

TIME_LABEL Boundary(int minutes, int slot) {
    const int minute = MinuteOfDay(minutes);
    return TIME_LABEL{minute / 60, minute % 60, slot, 1, 1};
}

void AddInnerMark(int minutes, int slot, int slots, int timeClass, std::vector<TIME_LABEL>& labels) {
    const int minute = MinuteOfDay(minutes);
    TIME_LABEL label;
    if (MakeTimeLabel(minute / 60, minute % 60, &label, slot, slots, timeClass)) labels.push_back(label);
}

}  // namespace

void AddSessionMinutes(std::string_view session, int sessionIndex, int* slotBase, int timeClass,
                       std::vector<TIME_LABEL>& labels) {
    SessionSpan span;
    if (!slotBase || !SpanOf(session, 0, &span)) return;
    // With "09:30-11:30|13:00-15:00" the first session covers slots 0 to 120 and the second adds
    // marks from 121 to 240.
    for (int i = 0; i <= span.count; ++i) {
        const int minutes = span.begin + i;
        const int slot = *slotBase + i;
        if (sessionIndex == 0) {
            if (i == 0)
                labels.push_back(Boundary(minutes, slot));
            else
                AddInnerMark(minutes, slot, span.count, timeClass, labels);
        } else if (i == span.count) {
            labels.push_back(Boundary(minutes, slot));
        } else if (i > 0) {
            // The opening minute shares its slot with the previous session's close.
            AddInnerMark(minutes, slot, span.count, timeClass, labels);
        }
    }
    *slotBase += span.count;
}

std::vector<TIME_LABEL> IntradaySessionLabels(std::string_view hours, int timeClass, bool daylightSaving) {
    if (timeClass == 1) hours = kRoundTheClockDay;
    std::vector<TIME_LABEL> labels;
    if (hours.find('|') == std::string_view::npos) {
        SessionSpan span;
        if (!SpanOf(hours, daylightSaving ? 60 : 0, &span)) return labels;
        for (int i = 0; i <= span.count; ++i) {
            if (i == 0 || i == span.count)
                labels.push_back(Boundary(span.begin + i, i));
            else
                AddInnerMark(span.begin + i, i, span.count, timeClass, labels);
        }
        return labels;
    }
    int slotBase = 0;
    int index = 0;
    while (!hours.empty()) {
        const size_t bar = hours.find('|');
        AddSessionMinutes(hours.substr(0, bar), index++, &slotBase, timeClass, labels);
        // Without a bar, substr took the whole rest; stopping here avoids remove_prefix with npos
        // + 1, which wraps to 0 and would loop forever.
        if (bar == std::string_view::npos) break;
        hours.remove_prefix(bar + 1);
    }
    return labels;
}
