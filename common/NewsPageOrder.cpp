#include "common/NewsPageOrder.h"

#include <algorithm>
#include <iterator>

namespace {

// Each step of the restore: the bytes [first, last), of which the last
// `moved` go to the front.
struct Rotation {
    size_t first;
    size_t last;
    size_t moved;
};
constexpr Rotation kRestoreSteps[] = {
    {0, 559, 97}, {40, 300, 13}, {120, 559, 211}, {7, 88, 31}, {260, 520, 64},
};

}  // namespace

void RestoreNewsPage(std::string& text) {
    if (text.size() < kNewsRearrangedBytes) return;
    for (const Rotation& step : kRestoreSteps)
        std::rotate(text.begin() + step.first, text.begin() + (step.last - step.moved), text.begin() + step.last);
}

void RearrangeNewsPage(std::string& text) {
    if (text.size() < kNewsRearrangedBytes) return;
    for (auto step = std::rbegin(kRestoreSteps); step != std::rend(kRestoreSteps); ++step)
        std::rotate(text.begin() + step->first, text.begin() + (step->first + step->moved), text.begin() + step->last);
}
