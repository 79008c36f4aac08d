#pragma once
// The login dialog's progress bar: between the positions start-up sets, its
// timer moves it on by itself, but only up to the process-wide ceiling (a
// fraction of its range), and not at all once the ceiling is above 1.
#include <atomic>
#include <cstdint>

#include "platform/ui/ProgressBar.h"

inline std::atomic<float> g_fLoginProgressCeiling{0.0f};

class CBmpProgCtrl : public platform::ui::ProgressBar {
public:
    static constexpr uint32_t kAdvanceTimer = 1;
    static constexpr uint32_t kAdvancePeriodMs = 100;

    // Swapped when given the wrong way round.
    void SetRange(int low, int high);
    // Ignored when 0 or less.
    void SetStep(int step);
    // Ignored outside the range.
    void SetPos(int position);
    int Low() const { return m_nLow; }
    int High() const { return m_nHigh; }
    // One timer tick: a step on, unless that passes the ceiling.
    void Advance();

protected:
    void OnTimer(uint32_t id) override;

private:
    int m_nLow = 0;
    int m_nHigh = 100;
    int m_nStep = 10;
};
