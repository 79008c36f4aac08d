/*
 * Steers the chart's replay from a moment, a step and a speed, leaving the chart's movement and
 * the timer to the owner view. The step buttons pass on the step, a valid typed date and time cuts
 * the chart at once, and the auto box starts or stops the timer. UpdateData carries values between
 * members and controls: handlers read the controls first, change the members, then write back,
 * with m_bWriting marking those writes as not the user's. Closing hides the window and ends
 * training, so ShowForTraining can show the same window again.
 */
#include "chart/DlgTrainMode.h"

#include <cstdio>
#include <optional>

#include "chart/DrawGraphView.h"
#include "market/DateRoutines.h"
#include "platform/Clock.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);

// Ties a button to its step, so OnCommand serves all four buttons with one loop.
struct StepButton {
    uint32_t id;
    TrainStep step;
};
constexpr StepButton kStepButtons[] = {
    {CDlgTrainMode::kFastBack, TrainStep::FastBack},
    {CDlgTrainMode::kBack, TrainStep::Back},
    {CDlgTrainMode::kForward, TrainStep::Forward},
    {CDlgTrainMode::kFastForward, TrainStep::FastForward},
};

// The %c catches anything after the number: "12" fills one field and is taken, "12x" fills two and
// gives the fallback, as does empty text.
int ParseInt(const std::string& text, int fallback) {
    int value = 0;
    char rest = 0;
    return std::sscanf(text.c_str(), "%d%c", &value, &rest) == 1 ? value : fallback;
}

// The month is checked before it indexes kDays. February gets its extra day from the year:
// 2024-02-29 passes, 2023-02-29 does not.
bool IsValidMoment(const TrainMoment& m) {
    if (m.year < 1900 || m.month < 1 || m.month > 12 || m.day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int days = kDays[m.month - 1] + (m.month == 2 && IsLeapYear(m.year) ? 1 : 0);
    return m.day <= days && m.hour >= 0 && m.hour <= 23 && m.minute >= 0 && m.minute <= 59 && m.second >= 0 &&
           m.second <= 59;
}

}  // namespace

std::string TrainDateText(const TrainMoment& m) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", m.year, m.month, m.day);
    return text;
}

std::string TrainTimeText(const TrainMoment& m) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", m.hour, m.minute, m.second);
    return text;
}

// Both texts must give exactly three fields with nothing after them. "2024-3-5" is read like
// "2024-03-05", while "2024-03" stops at two fields. A refusal returns a default TrainMoment,
// never the partly filled one; OnMomentEdited tells it by a year below 0.
TrainMoment ParseTrainMoment(const std::string& date, const std::string& time) {
    TrainMoment m;
    char rest = 0;
    if (std::sscanf(date.c_str(), "%d-%d-%d%c", &m.year, &m.month, &m.day, &rest) != 3 ||
        std::sscanf(time.c_str(), "%d:%d:%d%c", &m.hour, &m.minute, &m.second, &rest) != 3 || !IsValidMoment(m))
        return TrainMoment{};
    return m;
}

TrainMoment TrainMomentNow() {
    const platform::LocalTime now = platform::NowLocal();
    return {now.year, now.month, now.day, now.hour, now.minute, now.second};
}

DialogTemplate CDlgTrainMode::TrainTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "训练模式";
    t.fontFace = "Verdana";
    t.fontPoints = 10;
    t.width = 250;
    t.height = 92;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    const uint32_t edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    // The auto button is a BS_AUTOCHECKBOX, which flips itself before its command arrives, so
    // OnAutoToggle reads the new state.
    t.items = {
        {ControlKind::Edit, kDateEdit, "", 8, 22, 70, 12, edit},
        {ControlKind::Edit, kTimeEdit, "", 82, 22, 50, 12, edit},
        {ControlKind::Button, kFastBack, "<<", 8, 42, 24, 14, button},
        {ControlKind::Button, kBack, "<", 34, 42, 24, 14, button},
        {ControlKind::Button, kForward, ">", 60, 42, 24, 14, button},
        {ControlKind::Button, kFastForward, ">>", 86, 42, 24, 14, button},
        {ControlKind::Button, kAutoToggle, "->", 112, 42, 24, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
        {ControlKind::Static, 0xFFFF, "步长", 8, 66, 20, 10, label},
        {ControlKind::Edit, kStepEdit, "", 30, 64, 30, 12, edit},
        {ControlKind::Button, kStepUp, "UP", 62, 62, 12, 8, button},
        {ControlKind::Button, kStepDown, "DOWN", 62, 70, 12, 8, button},
        {ControlKind::Static, 0xFFFF, "速度", 90, 66, 20, 10, label},
        {ControlKind::Edit, kSpeedEdit, "", 112, 64, 30, 12, edit},
        {ControlKind::Button, kSpeedUp, "UP", 144, 62, 12, 8, button},
        {ControlKind::Button, kSpeedDown, "DOWN", 144, 70, 12, 8, button},
        {ControlKind::Static, 0xFFFF, "次/分", 160, 66, 30, 10, label},
    };
    return t;
}

CDlgTrainMode::CDlgTrainMode(CDrawGraphView* owner)
    : Dialog(TrainTemplate(), owner), m_pOwner(owner), m_moment(TrainMomentNow()) {
    BindControl(kDateEdit, m_editDate);
    BindControl(kTimeEdit, m_editTime);
    BindControl(kStepEdit, m_editStep);
    BindControl(kSpeedEdit, m_editSpeed);
    BindControl(kAutoToggle, m_chkAuto);
    BindControl(kFastBack, m_btnFastBack);
    BindControl(kBack, m_btnBack);
    BindControl(kForward, m_btnForward);
    BindControl(kFastForward, m_btnFastForward);
    BindControl(kStepUp, m_btnStepUp);
    BindControl(kStepDown, m_btnStepDown);
    BindControl(kSpeedUp, m_btnSpeedUp);
    BindControl(kSpeedDown, m_btnSpeedDown);
}

bool CDlgTrainMode::OnInitDialog() {
    Dialog::OnInitDialog();
    // These defaults hold for a newly created window; showing it again keeps the step and speed in
    // the edits.
    m_nSpeed = 40;
    m_nStep = 1;
    m_bAutoAdvance = 0;
    m_moment = TrainMomentNow();
    m_btnFastBack.LoadBitmaps(729, 730);
    m_btnBack.LoadBitmaps(731, 732);
    m_btnForward.LoadBitmaps(733, 734);
    m_btnFastForward.LoadBitmaps(735, 736);
    // If the second picture is missing, the first serves both states; if the first is missing, the
    // box keeps its plain look.
    if (const std::optional<Bitmap> clear = LoadNumberedBitmap(737))
        m_chkAuto.SetCheckBitmaps(*clear, LoadNumberedBitmap(738).value_or(*clear));
    m_btnStepUp.LoadBitmaps(608, 609);
    m_btnStepDown.LoadBitmaps(610, 611);
    m_btnSpeedUp.LoadBitmaps(608, 609);
    m_btnSpeedDown.LoadBitmaps(610, 611);
    UpdateData(false);
    return true;
}

// Saving reads the step, speed and auto box but not the moment, which is taken from its edits only
// in OnMomentEdited. A text that is no number keeps the member's former value, and the next write
// puts that value back in the edit. Before the window exists nothing moves and the members stand.
void CDlgTrainMode::UpdateData(bool save) {
    if (!Exists()) return;
    if (save) {
        m_nStep = ParseInt(m_editStep.Text(), m_nStep);
        m_nSpeed = ParseInt(m_editSpeed.Text(), m_nSpeed);
        m_bAutoAdvance = m_chkAuto.GetCheck() == BST_CHECKED ? 1 : 0;
        return;
    }
    // Writing the controls is no edit of the user's.
    m_bWriting = true;
    m_editStep.SetText(std::to_string(m_nStep));
    m_editSpeed.SetText(std::to_string(m_nSpeed));
    m_chkAuto.SetCheck(m_bAutoAdvance ? BST_CHECKED : BST_UNCHECKED);
    m_editDate.SetText(TrainDateText(m_moment));
    m_editTime.SetText(TrainTimeText(m_moment));
    m_bWriting = false;
}

// Shows a moment without cutting the chart again, since m_bWriting holds back the edits' change
// notices. It writes all the controls, so a step or speed typed but not yet read is replaced by
// its member.
void CDlgTrainMode::SetMoment(const TrainMoment& moment) {
    m_moment = moment;
    UpdateData(false);
}

// Reading comes before the reset: it keeps the step and speed, and the check mark it may bring
// back from the last session is then cleared. The other way round, auto advance could return
// switched on.
void CDlgTrainMode::ShowForTraining() {
    if (!Exists() && !CreateModeless()) return;
    UpdateData(true);
    m_bAutoAdvance = 0;
    m_moment = TrainMomentNow();
    UpdateData(false);
    Show(ShowCommand::Show);
}

// The box is read first, so the test below sees its present state. The timer is stopped before the
// owner leaves training, and only the member is cleared here; ShowForTraining clears the box.
void CDlgTrainMode::EndTraining() {
    UpdateData(true);
    if (m_bAutoAdvance && m_pOwner) m_pOwner->StopTrainTimer();
    m_bAutoAdvance = 0;
    if (m_pOwner) m_pOwner->LeaveTraining();
}

// Training ends even if the window is already hidden.
void CDlgTrainMode::HideAndEnd() {
    if (Exists() && IsVisible()) Show(ShowCommand::Hide);
    EndTraining();
}

// Close and Cancel replace the base handling, so neither destroys the window.
void CDlgTrainMode::OnClose() { HideAndEnd(); }
void CDlgTrainMode::OnCancel() { HideAndEnd(); }

// Reads the edits first, so a step just typed counts: with "5" in the edit the owner gets 5.
void CDlgTrainMode::RunStep(TrainStep step) {
    UpdateData(true);
    if (m_pOwner) m_pOwner->RunTrainStep(step, m_nStep);
}

void CDlgTrainMode::RestartTimer() {
    if (!m_pOwner) return;
    // The running timer goes first, so the new interval replaces the old one.
    m_pOwner->StopTrainTimer();
    // NOTE: at speed 0 the replay waits: no timer runs until a speed is set.
    m_pOwner->StartTrainTimer(TrainTimerInterval(m_nSpeed));
}

void CDlgTrainMode::OnAutoToggle() {
    UpdateData(true);
    if (m_bAutoAdvance)
        RestartTimer();
    else if (m_pOwner)
        m_pOwner->StopTrainTimer();
}

void CDlgTrainMode::OnMomentEdited() {
    // NOTE: the chart is cut only once the texts form a whole valid moment,
    // so a half-typed date never empties it.
    const TrainMoment typed = ParseTrainMoment(m_editDate.Text(), m_editTime.Text());
    if (typed.year < 0) return;
    // The edits are not rewritten, so the user's typing is left alone: "2024-3-5" stays as typed.
    m_moment = typed;
    if (m_pOwner) m_pOwner->CutToTrainingTime(m_moment);
}

// Button commands are matched by id alone and come first; change notices from the edits follow,
// and what is left goes to the base dialog.
bool CDlgTrainMode::OnCommand(uint32_t id, uint32_t notifyCode) {
    for (const StepButton& button : kStepButtons)
        if (button.id == id) {
            RunStep(button.step);
            return true;
        }
    using Wrap = int (*)(int);
    struct Spin {
        uint32_t id;
        bool speed;
        Wrap wrap;
    };
    // Each spin button names its value and the function giving the next one, so step and speed
    // share one path.
    static constexpr Spin kSpins[] = {
        {kStepUp, false, &TrainStepUp},
        {kStepDown, false, &TrainStepDown},
        {kSpeedUp, true, &TrainSpeedUp},
        {kSpeedDown, true, &TrainSpeedDown},
    };
    for (const Spin& spin : kSpins)
        if (spin.id == id) {
            UpdateData(true);
            // The reference lets one line change either member. With 12 typed in the step edit,
            // "UP" stores TrainStepUp(12), not a step from an older number.
            int& value = spin.speed ? m_nSpeed : m_nStep;
            value = spin.wrap(value);
            UpdateData(false);
            // Restarted here because the write above raises no edit of its own; with auto advance
            // off, the speed waits until the box is checked.
            if (spin.speed && m_bAutoAdvance) RestartTimer();
            return true;
        }
    if (id == kAutoToggle) {
        OnAutoToggle();
        return true;
    }
    // UpdateData writes the date before the time. Without the m_bWriting test, the new date could
    // be parsed with the old time and the chart cut at a moment nobody chose.
    if (notifyCode == EN_CHANGE && !m_bWriting) {
        if (id == kDateEdit || id == kTimeEdit) {
            OnMomentEdited();
            return true;
        }
        // While auto advance runs, typed values are taken at once instead of at the next button
        // press. Only the speed sets the interval, so a new step leaves the timer running.
        if ((id == kStepEdit || id == kSpeedEdit) && m_bAutoAdvance) {
            UpdateData(true);
            if (id == kSpeedEdit) RestartTimer();
            return true;
        }
    }
    return Dialog::OnCommand(id, notifyCode);
}

bool CDlgTrainMode::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kWhite);
    return true;
}

void CDlgTrainMode::OnPaint(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kWhite);
    // The band keeps 3 pixels from the left, top and right edges and ends at 26 from the top.
    const Rect band = Rect::FromSize(3, 3, ClientRect().Width() - 6, 23);
    if (std::optional<Bitmap> picture = Bitmap::LoadFile("IMAGE\\DlgBkg\\cycle_dlg_BG.bmp"))
        dc.StretchBlt(band, *picture, Rect{0, 0, picture->Width(), picture->Height()}, SRCCOPY);
    // NOTE: the band shows the caption too: a display without a window
    // manager draws no title bar, and the dialog would stand there nameless.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kWhite);
    dc.DrawText(Text(), Rect{band.left + 6, band.top, band.right - 6, band.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}
