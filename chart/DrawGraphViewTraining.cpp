// Training mode on the chart: entering it, the steps its dialog runs, the
// replay timer, the cut to a moment, the re-synchronisation after a cycle
// command and the way out through the reload of the cycle.
#include "chart/DlgTrainMode.h"
#include "chart/DrawGraphView.h"
#include "platform/ui/Messaging.h"

namespace {

// Gives a default TrainMoment for a null or empty series. Callers test year >= 0 to tell a real
// record from that default.
template <class Series>
TrainMoment LastMoment(const Series* series) {
    if (!series || series->empty()) return TrainMoment{};
    return TrainMoment::Of(series->back());
}

}  // namespace

bool CDrawGraphView::IsTickCycle() const { return m_pCycle && *m_pCycle == DATATYPE_TICK; }

// Keeps the complete series of the current cycle aside. The steps, the cut and the replay then
// work on the shown series with this copy as their source, so records taken off the screen can
// come back.
void CDrawGraphView::CopySeriesForTraining() {
    if (IsTickCycle())
        g_arrTrainTicks = m_pTicks ? *m_pTicks : TikSeries{};
    else
        g_arrTrainBars = m_pBars ? *m_pBars : BarSeries{};
}

void CDrawGraphView::OnTrainMode() {
    if (!IsBound() || g_bTrainMode) return;
    g_bTrainMode = true;
    g_pTrainView = this;
    if (!m_pTrainDlg) m_pTrainDlg = std::make_unique<CDlgTrainMode>(this);
    m_pTrainDlg->ShowForTraining();
    CopySeriesForTraining();
}

void CDrawGraphView::ShowNewestAfterTrainingEdit() {
    // NOTE: the newest record ends the screen: the first visible bar at the
    // count, which the layout's fit step brings back to a full screen.
    *m_pFirstBar = CurrentSeriesCount();
    MarkAllDirty();
    RecomputeIndicators(true);
    DrawBuffer();
    RedrawNow();
}

TrainMoment CDrawGraphView::ShowTrainingTime() {
    const TrainMoment moment = IsTickCycle() ? LastMoment(m_pTicks) : LastMoment(m_pBars);
    // With no record to show, the dialog keeps the moment it had.
    if (m_pTrainDlg && moment.year >= 0) m_pTrainDlg->SetMoment(moment);
    return moment;
}

void CDrawGraphView::RunTrainStep(TrainStep step, int records) {
    if (!IsBound()) return;
    if (IsTickCycle()) {
        if (m_pTicks) ApplyTrainStep(*m_pTicks, g_arrTrainTicks, step, records);
    } else if (m_pBars) {
        ApplyTrainStep(*m_pBars, g_arrTrainBars, step, records);
    }
    ShowTrainingTime();
    ShowNewestAfterTrainingEdit();
}

void CDrawGraphView::CutToTrainingTime(const TrainMoment& moment) {
    if (!IsBound()) return;
    if (IsTickCycle()) {
        // The cut starts from the copy and not from the shown series, so moving to a later moment
        // brings back records an earlier cut removed.
        if (m_pTicks) *m_pTicks = CutTicksTo(g_arrTrainTicks, moment);
    } else if (m_pBars) {
        *m_pBars = CutBarsTo(g_arrTrainBars, moment);
    }
    ShowNewestAfterTrainingEdit();
}

// The copy still holds the previous cycle's records here, so it is taken again before the last
// moment is read from it. Automatic advance is switched off along with its timer.
void CDrawGraphView::ResyncTraining() {
    if (!IsBound()) return;
    CopySeriesForTraining();
    const TrainMoment last = IsTickCycle() ? LastMoment(&g_arrTrainTicks) : LastMoment(&g_arrTrainBars);
    if (m_pTrainDlg) {
        // An empty series has no last record, so the dialog gets the current time instead.
        m_pTrainDlg->SetMoment(last.year >= 0 ? last : TrainMomentNow());
        if (m_pTrainDlg->m_bAutoAdvance) {
            m_pTrainDlg->m_bAutoAdvance = 0;
            StopTrainTimer();
            m_pTrainDlg->UpdateData(false);
        }
    }
    *m_pFirstBar = CurrentSeriesCount();
}

void CDrawGraphView::LeaveTraining() {
    // Only the view that owns the training may end it. The mode and the owner are cleared before
    // ReloadCycle, so the reload already runs outside training.
    if (g_pTrainView != this) return;
    StopTrainTimer();
    g_bTrainMode = false;
    g_pTrainView = nullptr;
    ReloadCycle();
}

void CDrawGraphView::StartTrainTimer(int intervalMs) {
    // An interval of zero or less starts nothing and leaves a running timer as it is.
    if (intervalMs <= 0 || !Exists()) return;
    SetTimer(kTrainTimerId, static_cast<uint32_t>(intervalMs));
    m_nTrainTimer = kTrainTimerId;
}

void CDrawGraphView::StopTrainTimer() {
    if (m_nTrainTimer == 0) return;
    if (Exists()) KillTimer(m_nTrainTimer);
    // The id is cleared even when the window is gone, so a later stop does nothing.
    m_nTrainTimer = 0;
}

void CDrawGraphView::ReplayTrainingRecord() {
    // A tick that arrives after training has ended or passed to another view stops this view's
    // timer.
    if (!IsBound() || g_pTrainView != this) return StopTrainTimer();
    const bool added = IsTickCycle() ? m_pTicks && ReplayOneRecord(*m_pTicks, g_arrTrainTicks)
                                     : m_pBars && ReplayOneRecord(*m_pBars, g_arrTrainBars);
    // Nothing was added, so the redraw is skipped; the timer goes on running.
    if (!added) return;
    ShowTrainingTime();
    ShowNewestAfterTrainingEdit();
}

platform::ui::LResult CDrawGraphView::OnClosePopup() {
    if (m_pTrainDlg) m_pTrainDlg->HideAndEnd();
    return 0;
}

void CloseTrainingPopup() {
    if (g_bTrainMode && g_pTrainView && g_pTrainView->Exists())
        platform::ui::SendMessage(g_pTrainView->Handle(), WM_CLOSE_CHART_POPUP, 0, 0);
}
