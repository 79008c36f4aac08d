#pragma once
// The scrolling news line of the marquee: a ring of the ten newest headline
// lines and a queue of lines waiting for a slot. A slot is replaced only
// when it is out of sight, so the visible text never jumps. Kept apart from
// the bar so that it can be driven without a window.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Threads.h"

// What the ring reads and changes of the headline pane.
struct HeadlinePaneView {
    std::function<int(std::string_view)> textWidth;  // in the pane's font
    int paneWidth = 0;                               // of its item rectangle
    int scrollOffset = 0;
    std::string text;                                // the pane's enabled text
};

class CHeadlineRing {
public:
    static constexpr int kCapacity = 10;
    static constexpr int kMaximumQueued = 11;
    // The key in front of every line: never shown.
    static constexpr size_t kKeyLength = 19;

    // Places one line; 1 when it went into the ring (the pane's text, and
    // after a replacement its offset, are updated), 0 when it waits.
    int AddHeadline(const std::string& line, bool fromQueue, HeadlinePaneView& pane);
    // The ring becomes a copy of the lines; the pane's text their join.
    void SetHeadlines(std::vector<std::string> lines, HeadlinePaneView& pane);
    // A copy of the first waiting line; false when none waits.
    bool FirstQueued(std::string& line) const;
    // The first ring line whose shown form contains the headline.
    bool FindLineShowing(std::string_view headline, std::string& line) const;

    std::vector<std::string> Lines() const;
    size_t QueuedCount() const;
    int RingIndex() const;

    // The pane text of the lines: each shown line, trailing blanks cut, and
    // four blanks; lines shorter than the key are left out.
    static std::string JoinHeadlines(const std::vector<std::string>& lines);
    // One line as JoinHeadlines shows it; empty for a line no longer than the key.
    static std::string FormatHeadline(std::string_view line);
    // The line without its key and with "&gt;" "&lt;" "&amp;" "&quot;" undone.
    static std::string ShownText(std::string_view line);

    // The headline under x in the pane's text; empty when none. `left` is
    // the left edge of the pane's text rectangle, `right` its right edge.
    static std::string HeadlineAtPoint(const HeadlinePaneView& pane, int x, int left, int right);

private:
    bool ReplaceSlotAtIndex(const std::string& line, HeadlinePaneView& pane);

    mutable platform::CriticalSection lock_;
    std::vector<std::string> ring_;
    std::deque<std::string> queue_;
    int ringIndex_ = 0;
};
