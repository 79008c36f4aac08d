#pragma once
// The training dialog (template 428, modeless): the moment the chart is cut
// back to, the four step buttons, the "->" replay toggle with its speed in
// records per minute, and the step of a button press. It steers the chart
// that made it; hiding or closing it ends training on that chart.
#include <cstdint>
#include <string>

#include "chart/TrainingMode.h"
#include "common/controls/BitmapButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

class CDrawGraphView;

class CDlgTrainMode : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 428;
    static constexpr uint32_t kDateEdit = 1227;
    static constexpr uint32_t kTimeEdit = 1228;
    static constexpr uint32_t kFastBack = 1229;
    static constexpr uint32_t kBack = 1008;
    static constexpr uint32_t kForward = 1009;
    static constexpr uint32_t kFastForward = 1010;
    static constexpr uint32_t kAutoToggle = 1235;
    static constexpr uint32_t kStepEdit = 1231;
    static constexpr uint32_t kStepUp = 1378;
    static constexpr uint32_t kStepDown = 1379;
    static constexpr uint32_t kSpeedEdit = 1233;
    static constexpr uint32_t kSpeedUp = 11004;
    static constexpr uint32_t kSpeedDown = 11002;

    explicit CDlgTrainMode(CDrawGraphView* owner);
    static platform::ui::DialogTemplate TrainTemplate();

    // The controls into the members (`save`) or the members into the controls.
    void UpdateData(bool save);
    // Shows the dialog with the replay off and the moment now.
    void ShowForTraining();
    // Hides it, which ends training.
    void HideAndEnd();
    // The moment shown, and a new one written to the controls.
    TrainMoment Moment() const { return m_moment; }
    void SetMoment(const TrainMoment& moment);

    int m_nSpeed = 40;
    int m_nStep = 1;
    int m_bAutoAdvance = 0;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnClose() override;
    void OnCancel() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    void RunStep(TrainStep step);
    void OnAutoToggle();
    void OnMomentEdited();
    void RestartTimer();
    void EndTraining();

    CDrawGraphView* m_pOwner;  // Not owned: the chart that made the dialog.
    TrainMoment m_moment;
    bool m_bWriting = false;
    platform::ui::Edit m_editDate;
    platform::ui::Edit m_editTime;
    platform::ui::Edit m_editStep;
    platform::ui::Edit m_editSpeed;
    platform::ui::Button m_chkAuto;
    CBitmapButton m_btnFastBack, m_btnBack, m_btnForward, m_btnFastForward;
    CBitmapButton m_btnStepUp, m_btnStepDown, m_btnSpeedUp, m_btnSpeedDown;
};

// The moment's texts in the dialog: "2024-03-05" and "14:30:00"; parsing
// gives an invalid moment (-1 parts) for texts that do not form one.
std::string TrainDateText(const TrainMoment& moment);
std::string TrainTimeText(const TrainMoment& moment);
TrainMoment ParseTrainMoment(const std::string& date, const std::string& time);
// The current local time as a moment.
TrainMoment TrainMomentNow();
