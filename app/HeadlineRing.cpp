/*
 * Keeps the headlines of a scrolling pane: a ring of lines, a queue of waiting ones and the joined
 * text in the pane's view. AddHeadline fills the ring up to kCapacity; later lines wait until the
 * caller offers the front one again with fromQueue, and ReplaceSlotAtIndex takes it once the
 * slot's end is out of sight. HeadlineAtPoint finds a clicked headline in the joined text by the
 * same separator. The lock covers ring, queue and index, not the caller's view.
 */
#include "app/HeadlineRing.h"

#include "common/TextTrim.h"

namespace {

const char kSeparator[] = "    ";

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // Replaced text is not searched again. An empty from would match forever, so it must hold
    // something.
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from)) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

}  // namespace

std::string CHeadlineRing::ShownText(std::string_view line) {
    std::string text(line.size() > kKeyLength ? line.substr(kKeyLength) : std::string_view{});
    text = ReplaceAll(text, "&gt;", ">");
    text = ReplaceAll(text, "&lt;", "<");
    // Done after the angle brackets, so "&amp;lt;" ends as "&lt;" and is not decoded twice.
    text = ReplaceAll(text, "&amp;", "&");
    return ReplaceAll(text, "&quot;", "\"");
}

std::string CHeadlineRing::JoinHeadlines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        if (line.size() < kKeyLength) continue;
        joined += ShownText(line);
        // The trim covers the whole joined text, so a line without shown text does not double the
        // separator.
        joined.resize(TrimRight(joined).size());
        joined += kSeparator;
    }
    return joined;
}

std::string CHeadlineRing::FormatHeadline(std::string_view line) {
    if (line.size() <= kKeyLength) return {};
    std::string text = ShownText(line);
    text.resize(TrimRight(text).size());
    return text + kSeparator;
}

int CHeadlineRing::AddHeadline(const std::string& line, bool fromQueue, HeadlinePaneView& pane) {
    platform::SectionLock hold(lock_);
    if (static_cast<int>(ring_.size()) < kCapacity) {
        ring_.push_back(line);
        if (fromQueue && !queue_.empty()) queue_.pop_front();
        pane.text = JoinHeadlines(ring_);
        ringIndex_ = 0;
        return 1;
    }
    if (!fromQueue) {
        // The oldest waiting line gives way, so at most eleven wait.
        if (static_cast<int>(queue_.size()) > kCapacity) queue_.pop_front();
        queue_.push_back(line);
        return 0;
    }
    return ReplaceSlotAtIndex(line, pane) ? 1 : 0;
}

// Needs the lock held and a full ring. With text 1000 wide, a pane of 300 and offset 200, the
// window ends at 500: a slot ending at 150 or 600 is replaced, one ending at 400 stays. At offset
// 800 the window wraps to 100, so an end at 50 is in sight again and stays.
bool CHeadlineRing::ReplaceSlotAtIndex(const std::string& line, HeadlinePaneView& pane) {
    const int offset = pane.scrollOffset;
    const int span = pane.textWidth(pane.text);
    int window = pane.paneWidth + offset;
    std::vector<std::string> upToIndex;
    for (int slot = 0; slot <= ringIndex_; ++slot) {
        if (ring_[slot].size() < kKeyLength) break;
        upToIndex.push_back(ring_[slot]);
    }
    const int end = pane.textWidth(JoinHeadlines(upToIndex));
    const bool wrapped = window > span;
    if (wrapped) window -= span;

    const bool scrolledOutLeft = end <= offset && !(wrapped && end < window);
    const bool reachesBeyondRight = end > offset && !wrapped && end >= window;
    if (!scrolledOutLeft && !reachesBeyondRight) return false;
    if (scrolledOutLeft) {
        // The slot left the pane: shift the offset by the change of its width
        // so that the text in sight stays where it is.
        const int change = pane.textWidth(FormatHeadline(line)) - pane.textWidth(FormatHeadline(ring_[ringIndex_]));
        pane.scrollOffset = offset + change;
    }
    ring_[ringIndex_] = line;
    // The index moves only after a replacement, so a refused line tries the same slot next time.
    ringIndex_ = (ringIndex_ + 1) % kCapacity;
    pane.text = JoinHeadlines(ring_);
    if (!queue_.empty()) queue_.pop_front();
    return true;
}

void CHeadlineRing::SetHeadlines(std::vector<std::string> lines, HeadlinePaneView& pane) {
    platform::SectionLock hold(lock_);
    ring_ = std::move(lines);
    pane.text = JoinHeadlines(ring_);
    ringIndex_ = 0;
}

// Copies the line without removing it; it leaves the queue when AddHeadline places it.
bool CHeadlineRing::FirstQueued(std::string& line) const {
    platform::SectionLock hold(lock_);
    if (queue_.empty()) return false;
    line = queue_.front();
    return true;
}

bool CHeadlineRing::FindLineShowing(std::string_view headline, std::string& line) const {
    platform::SectionLock hold(lock_);
    for (const std::string& candidate : ring_) {
        if (ShownText(candidate).find(headline) == std::string::npos) continue;
        line = candidate;
        return true;
    }
    return false;
}

std::vector<std::string> CHeadlineRing::Lines() const {
    platform::SectionLock hold(lock_);
    return ring_;
}

size_t CHeadlineRing::QueuedCount() const {
    platform::SectionLock hold(lock_);
    return queue_.size();
}

int CHeadlineRing::RingIndex() const {
    platform::SectionLock hold(lock_);
    return ringIndex_;
}

// Takes each byte of the text as one blank wide. In "AB    CD    " with blanks of 8, position 56
// is index 7: the next separator is at 8, the one before at 2, so bytes 6 and 7 give "CD".
std::string CHeadlineRing::HeadlineAtPoint(const HeadlinePaneView& pane, int x, int left, int right) {
    if (x < left || x > right) return {};
    const int blank = pane.textWidth(" ");
    const int period = pane.textWidth(pane.text + "  ");
    if (blank <= 0) return {};
    int position = x + pane.scrollOffset - left;
    // A click in the next repetition of the text.
    if (pane.scrollOffset >= 0 && position > period) position -= period;
    if (position < 0) return {};
    const size_t index = static_cast<size_t>(position / blank);
    if (index >= pane.text.size()) return {};
    const size_t end = pane.text.find(kSeparator, index);
    if (end == std::string::npos) return {};
    const size_t before = index == 0 ? std::string::npos : pane.text.rfind(kSeparator, index - 1);
    const size_t begin = before == std::string::npos ? 0 : before + 4;
    if (begin > end) return {};
    return pane.text.substr(begin, end - begin);
}
