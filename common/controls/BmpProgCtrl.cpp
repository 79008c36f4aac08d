#include "common/controls/BmpProgCtrl.h"

#include <utility>

void CBmpProgCtrl::SetRange(int low, int high) {
    if (low > high) std::swap(low, high);
    m_nLow = low;
    m_nHigh = high;
    ProgressBar::SetRange(low, high);
    // The bar moves on by itself from here on.
    SetTimer(kAdvanceTimer, kAdvancePeriodMs);
}

void CBmpProgCtrl::SetStep(int step) {
    if (step > 0) m_nStep = step;
}

void CBmpProgCtrl::SetPos(int position) {
    if (position < m_nLow || position > m_nHigh) return;
    ProgressBar::SetPos(position);
    Invalidate();
}

void CBmpProgCtrl::Advance() {
    const float ceiling = g_fLoginProgressCeiling.load();
    if (ceiling > 1.0f) return;
    const int limit = m_nLow + static_cast<int>(static_cast<float>(m_nHigh - m_nLow) * ceiling);
    const int next = GetPos() + m_nStep;
    if (next > limit) return;
    SetPos(next);
}

void CBmpProgCtrl::OnTimer(uint32_t id) {
    if (id == kAdvanceTimer) {
        Advance();
        return;
    }
    ProgressBar::OnTimer(id);
}
