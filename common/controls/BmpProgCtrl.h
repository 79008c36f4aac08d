#pragma once
// The login dialog's progress bar, drawn from two pictures: the empty track
// (numbered image 432) stretched over the control, and the left share of the
// fill (433) over the same share of it. Between the positions start-up sets,
// its timer moves it on by itself, but only up to the process-wide ceiling
// (a fraction of its range), and not at all once the ceiling is above 1.
#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"

inline std::atomic<float> g_fLoginProgressCeiling{0.0f};

class CBmpProgCtrl : public platform::ui::Control {
public:
    static constexpr uint32_t kAdvanceTimer = 1;
    static constexpr uint32_t kAdvancePeriodMs = 100;
    static constexpr uint32_t kTrackBitmap = 432;
    static constexpr uint32_t kFillBitmap = 433;

    CBmpProgCtrl();

    // Swapped when given the wrong way round.
    void SetRange(int low, int high);
    // 1 and the step set when above 0; 0 and no change otherwise.
    int SetStep(int step);
    // 1 and the position set inside the range; 0 and no change outside.
    // NOTE: a worker may call it; the caller invalidates the control.
    int SetPos(int position);
    int GetPos() const { return m_nPos.load(); }
    int Low() const { return m_nLow; }
    int High() const { return m_nHigh; }
    // The filled share of the bar, at most 1.
    float FilledShare() const;
    // One timer tick: a step on, unless that passes the ceiling.
    void Advance();

protected:
    void OnTimer(uint32_t id) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    int m_nLow = 1;
    int m_nHigh = 100;
    int m_nStep = 1;
    std::atomic<int> m_nPos{0};
    std::optional<platform::ui::Bitmap> m_Track;
    std::optional<platform::ui::Bitmap> m_Fill;
};
