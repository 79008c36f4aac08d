// The news strip along the bottom of a live-trading real-time chart.
#include "chart/DrawGraphView.h"

using namespace platform::ui;

namespace {

constexpr int kStripHeight = 135;

}  // namespace

void CDrawGraphView::ShowNewsStrip() {
    // The flag makes a second call a no-op, so the 135 pixels join the bottom margin once.
    if (!m_pNewsPanel || m_bShowNewsPanel) return;
    m_bShowNewsPanel = true;
    m_nMarginBottom += kStripHeight;
    const Rect client = ClientRect();
    OnSize(0, client.Width(), client.Height());
}

void CDrawGraphView::PlaceNewsStrip(int width, int height) {
    if (!m_pNewsPanel || !m_bShowNewsPanel || !m_pNewsPanel->Exists()) return;
    // Measured up from the bottom edge: in a client 600 high the strip runs from 465 to 600.
    m_pNewsPanel->Move(Rect::FromSize(0, height - kStripHeight, width, kStripHeight));
    m_pNewsPanel->Show(ShowCommand::Show);
}
