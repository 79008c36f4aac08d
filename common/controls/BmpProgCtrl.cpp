/*
 * Draws a progress bar in two layers and lets a timer creep its position forward under a shared
 * ceiling. SetRange starts the timer, OnTimer hands its ticks to Advance, and OnPaint turns the
 * position into a fraction through FilledShare. SetPos does not repaint, so Advance invalidates
 * after a move that was accepted.
 */
#include "common/controls/BmpProgCtrl.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "common/LogWriters.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

CBmpProgCtrl::CBmpProgCtrl() : m_Track(LoadNumberedBitmap(kTrackBitmap)), m_Fill(LoadNumberedBitmap(kFillBitmap)) {}

void CBmpProgCtrl::SetRange(int low, int high) {
    if (low > high) std::swap(low, high);
    m_nLow = low;
    m_nHigh = high;
    // The bar moves on by itself from here on.
    SetTimer(kAdvanceTimer, kAdvancePeriodMs);
}

int CBmpProgCtrl::SetStep(int step) {
    if (step <= 0) return 0;
    m_nStep = step;
    return 1;
}

int CBmpProgCtrl::SetPos(int position) {
    if (position < m_nLow || position > m_nHigh) return 0;
    m_nPos = position;
    return 1;
}

float CBmpProgCtrl::FilledShare() const {
    // NOTE: an empty range fills nothing instead of dividing by zero.
    if (m_nHigh == m_nLow) return 0.0f;
    // The cap matters at the top: in the range 1 to 100, position 100 gives 100 / 99.
    return std::min(1.0f, static_cast<float>(GetPos()) / static_cast<float>(m_nHigh - m_nLow));
}

void CBmpProgCtrl::Advance() {
    const float ceiling = g_fLoginProgressCeiling.load();
    if (ceiling > 1.0f) return;
    // With the range 1 to 100 and a ceiling of 0.5 the limit is 1 + 49 = 50. A step past it is
    // dropped whole, not shortened: a step of 10 from 45 stays at 45.
    const int limit = m_nLow + static_cast<int>(static_cast<float>(m_nHigh - m_nLow) * ceiling);
    const int next = GetPos() + m_nStep;
    if (next > limit) return;
    if (SetPos(next)) Invalidate();
}

void CBmpProgCtrl::OnTimer(uint32_t id) {
    if (id == kAdvanceTimer) {
        Advance();
        return;
    }
    Control::OnTimer(id);
}

void CBmpProgCtrl::OnPaint(DeviceContext& dc) {
    try {
        const Rect client = ClientRect();
        const float share = FilledShare();
        if (m_Track) dc.StretchBlt(client, *m_Track, Rect{0, 0, m_Track->Width(), m_Track->Height()}, SRCCOPY);
        if (m_Fill && share > 0.0f) {
            // The same share is cut from the control and from the picture, so the fill is
            // uncovered rather than squeezed.
            const int width = static_cast<int>(static_cast<float>(client.Width()) * share);
            const int source = static_cast<int>(static_cast<float>(m_Fill->Width()) * share);
            if (width > 0 && source > 0)
                dc.StretchBlt(Rect{client.left, client.top, client.left + width, client.bottom}, *m_Fill,
                              Rect{0, 0, source, m_Fill->Height()}, SRCCOPY);
        }
    } catch (const std::exception& error) {
        // A failed paint is dropped.
        WriteDroppedError("CBmpProgCtrl::OnPaint", error);
    }
}
