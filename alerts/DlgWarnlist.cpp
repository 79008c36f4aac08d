/*
 * Keeps the user's alerts in m_Alerts, shows them as rows and judges incoming quotes against them.
 * A quote message passes from OnMessage to OnDataChanged, which finds the alert and its snapshot,
 * and on to OnJudge, which tests the price, range and volume groups. A condition that is met goes
 * through Fire, which switches its group off and then tells the user. The file is read when the
 * window is initialised and written after start, stop and delete and on destruction. Rows refer to
 * alerts by place, so they are refilled when places move.
 */
#include "alerts/DlgWarnlist.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "alerts/ShowHint.h"
#include "chart/ChartMessages.h"
#include "common/LogWriters.h"
#include "common/TextTrim.h"
#include "common/controls/PromptMessage.h"
#include "feed/ConverterServices.h"
#include "market/Records.h"
#include "platform/Paths.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/SoundPlayer.h"

using namespace platform::ui;

namespace {

// One flag for the process, because the static IsShownFlag has no window to ask. Show and
// OnDestroy keep it in step with the window.
bool g_bWarnListShown = false;

// The texts, ids and positions are parallel to m_Buttons, and other code uses fixed places: 3 is
// delete and 4 is edit. A new button needs the same place in each table and a higher count in
// WarnlistTemplate.
constexpr const char* kButtonTexts[] = {"开始", "停止", "添加", "删除", "编辑"};
constexpr uint32_t kButtonIds[] = {CDlgWarnlist::IDC_MONITOR, CDlgWarnlist::IDC_STOP, CDlgWarnlist::IDC_ADD,
                                   CDlgWarnlist::IDC_DELETE, CDlgWarnlist::IDC_EDIT};
constexpr int kButtonX[] = {12, 54, 111, 153, 195};
constexpr int kScrollBarWidth = 17;

std::string Trimmed(std::string_view text) { return std::string(TrimRight(text)); }

std::string LocalTimeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace

// The state comes from priceState for whichever group the row stands for; kAlertOff gives an empty
// text.
std::string AlertRowState(const QX_STJUD& alert) {
    if (alert.priceState == kAlertMonitoring) return "监控中";
    if (alert.priceState == kAlertStopped) return "已停止";
    return {};
}

std::string AlertRowCondition(const QX_STJUD& alert) {
    std::string text = AlertText(alert.setTime) + " ";
    if (alert.upOn == 1) text += " 上破:" + AlertText(alert.upText);
    if (alert.downOn == 1) text += " 下破:" + AlertText(alert.downText);
    return text;
}

// Rounding through text makes the compared value the same two decimals a user would read: 1001
// against a previous close of 900 is 11.111 and becomes 11.11. The subtraction is done in double,
// so it cannot overflow 32 bits. The previous close must not be 0, which OnJudge checks before
// calling.
double AlertChangePercent(int32_t last, int32_t previousClose) {
    const float change = static_cast<float>((static_cast<double>(last) - previousClose) * 100.0 / previousClose);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", change);
    return std::strtod(text, nullptr);
}

DialogTemplate CDlgWarnlist::WarnlistTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "行情预警";
    t.width = 242;
    t.height = 156;
    t.fontFace = "宋体";
    t.fontPoints = 12;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;  // made hidden
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    for (size_t i = 0; i < 5; ++i)
        t.items.push_back({ControlKind::Button, kButtonIds[i], kButtonTexts[i], kButtonX[i], 10, 37, 16, button});
    // NOTE: a close control of the window's own in its top right corner,
    // above the buttons: without a window manager's title bar (or with one
    // that draws none) the list could be closed only by Escape otherwise.
    t.items.push_back({ControlKind::Button, IDC_CLOSE, "×", 231, 0, 10, 8, button});
    t.items.push_back({ControlKind::Button, IDOK, "OK", 0, 0, 1, 1, WS_CHILD});
    t.items.push_back({ControlKind::Button, IDCANCEL, "Cancel", 0, 0, 1, 1, WS_CHILD});
    // The list is the program's own control, bound in place of a list box.
    t.items.push_back({ControlKind::ListBox, IDC_LIST, "", 7, 34, 228, 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP});
    return t;
}

CDlgWarnlist::CDlgWarnlist() : Dialog(WarnlistTemplate()) {
    for (size_t i = 0; i < m_Buttons.size(); ++i) BindControl(kButtonIds[i], m_Buttons[i]);
    BindControl(IDC_LIST, m_List);
    BindControl(IDC_CLOSE, m_Close);
}

bool CDlgWarnlist::IsShownFlag() { return g_bWarnListShown; }

// ---- the list and its file

void CDlgWarnlist::LoadFile() {
    std::vector<QX_STJUD> read;
    const std::string path = AlertFilePath();
    const AlertFileRead how = ReadAlertFile(path, read);
    // Done before the filter below, so the number told to the user counts every whole record read,
    // including those that are then left out.
    if (how == AlertFileRead::Damaged || how == AlertFileRead::Unreadable) KeepDamagedFile(how, read.size());
    for (QX_STJUD& alert : read) {
        // Alerts that are off, or whose code the converter does not know, do not enter m_Alerts,
        // so the next successful save also drops them from the file.
        if (alert.priceState == kAlertOff) continue;
        const std::string code = Trimmed(AlertText(alert.code));
        if (ConverGetCodeIndex(code.c_str()) < 0) continue;
        // The last values belong to an earlier run. To OnJudge 0 means that there is no earlier
        // quote, so a condition already met can fire on the first one.
        alert.lastPrice = 0;
        alert.lastChange = 0;
        alert.lastVolume = 0;
        m_Alerts.push_back(alert);
        if (m_addWatchedCode) m_addWatchedCode(code);
    }
}

// A file that did not load whole is kept beside before anything replaces
// it; when it cannot be, the list never replaces it.
void CDlgWarnlist::KeepDamagedFile(AlertFileRead how, size_t wholeRecords) {
    const std::string kept = std::string(kAlertFileName) + kDamagedSuffix;
    m_bSaveRefused = !KeepDamagedAlertFile(AlertFilePath());
    std::string text = std::string("预警文件 ") + kAlertFileName;
    text += how == AlertFileRead::Damaged
                ? "不完整，已读入其中 " + std::to_string(wholeRecords) + " 条完整的预警"
                : std::string("无法读取");
    text += m_bSaveRefused ? "；原文件无法另存，本次运行不会覆盖它" : "；原文件保存为 " + kept;
    WriteLogString("CDlgWarnlist::LoadFile: " + text);
    // NOTE: told once the frame's start has run, not inside it.
    PostToUiThread([text] { PromptMessage(text); });
}

bool CDlgWarnlist::SaveFile() {
    if (m_bSaveRefused) {
        WriteLogString("CDlgWarnlist::SaveFile: tradeset.dat did not load whole and could not be kept; it stays");
        return false;
    }
    if (WriteAlertFile(AlertFilePath(), m_Alerts)) return true;
    WriteLogString("CDlgWarnlist::SaveFile: tradeset.dat could not be written; the old file stays");
    return false;
}

// Trailing blanks are ignored on both sides. The result is a place in m_Alerts, good only until an
// alert is erased, or -1 when the code has none.
int CDlgWarnlist::IndexOf(const std::string& code) const {
    const std::string wanted = Trimmed(code);
    for (size_t i = 0; i < m_Alerts.size(); ++i)
        if (Trimmed(AlertText(m_Alerts[i].code)) == wanted) return static_cast<int>(i);
    return -1;
}

// Returns 1 with a copy of the alert, or -1 with `alert` left as it was.
int CDlgWarnlist::FindAlert(const std::string& code, QX_STJUD& alert) const {
    const int index = IndexOf(code);
    if (index < 0) return -1;
    alert = m_Alerts[static_cast<size_t>(index)];
    return 1;
}

// Replaces the alert of the same code or adds a new one. The limit counts only for new codes: with
// ten alerts stored, changing one of them returns 1 while an eleventh returns 0 and is not kept.
int CDlgWarnlist::SetAlert(const QX_STJUD& alert) {
    const std::string code = Trimmed(AlertText(alert.code));
    if (const int index = IndexOf(code); index >= 0) {
        m_Alerts[static_cast<size_t>(index)] = alert;
    } else {
        if (m_Alerts.size() >= kMaxAlerts) return 0;
        m_Alerts.push_back(alert);
    }
    // NOTE: an alert made in a dialog is subscribed too, so it fires for an
    // instrument no page shows.
    if (m_addWatchedCode && !code.empty()) m_addWatchedCode(code);
    return 1;
}

// NOTE: by code, not by short name: two instruments of one name never
// switch each other off.
void CDlgWarnlist::ChangeSet(const std::string& code, int group, int value) {
    const int index = IndexOf(code);
    if (index < 0) return;
    QX_STJUD& alert = m_Alerts[static_cast<size_t>(index)];
    // The price group takes an AlertState, the other two a plain on or off. The value 0 means off
    // in all three, which is what Fire passes.
    if (group == kPriceGroup) alert.priceState = value;
    else if (group == kRangeGroup) alert.rangeOn = static_cast<uint8_t>(value);
    else if (group == kVolumeGroup) alert.volOn = static_cast<uint8_t>(value);
}

bool CDlgWarnlist::RemoveAlert(const std::string& code) {
    const int index = IndexOf(code);
    if (index < 0) return false;
    m_Alerts.erase(m_Alerts.begin() + index);
    for (int row = 0; row < m_List.GetItemCount(); ++row)
        if (RowCode(row) == Trimmed(code)) {
            m_List.DeleteItem(row);
            break;
        }
    return true;
}

// ---- evaluation

int CDlgWarnlist::OnDataChanged(const char* code, int kind) {
    if (kind == 0 || !code) return 0;
    const int index = IndexOf(code);
    if (index < 0) return 0;
    tagQUOTE_SNAPSHOT snapshot{};
    int at = -1;
    if (!ConverAccessSnapshot(Trimmed(code).c_str(), &snapshot, 1, &at)) return 0;
    // Judging works on a copy, since a popup can be open in the middle of it and the stored alerts
    // may be moved or erased meanwhile; a reference into the vector would then be invalid.
    // Switching a group off reaches the stored alert by its code, through ChangeSet.
    QX_STJUD working = m_Alerts[static_cast<size_t>(index)];
    // OnJudge answers 1 or -1; here everything but a fired alert becomes 0, the same as for an
    // unknown code.
    return OnJudge(snapshot, working, snapshot.decimals) == 1 ? 1 : 0;
}

int CDlgWarnlist::Fire(QX_STJUD& alert, int group, int condition, double value, int mode) {
    // The group goes off before the user is told, so the quotes evaluated
    // while the popup is open do not fire it again.
    ChangeSet(AlertText(alert.code), group, 0);
    // With a popup this waits until the user has answered. For the price group the caller puts the
    // answer into the condition's switch in its working record: 1 leaves it on, 0 turns it off.
    const int answer = ShowHint(mode, alert, group, value, condition);
    if (IsShownFlag()) UpdateShowTrade();
    return answer;
}

int CDlgWarnlist::OnJudge(const tagQUOTE_SNAPSHOT& snapshot, QX_STJUD& w, int decimals) {
    // Snapshot prices are whole numbers scaled by the decimals: 10525 with 2 decimals is 105.25.
    const double price = snapshot.latestPrice / std::pow(10.0, decimals);
    // NOTE: a previous close of 0 gives no change; the range group is skipped.
    const bool hasChange = snapshot.previousClose != 0;
    const double change = hasChange ? AlertChangePercent(snapshot.latestPrice, snapshot.previousClose) : 0;
    // NOTE: the whole 64-bit volume is compared, not its low 32 bits.
    const int64_t volume = snapshot.volume;
    // Widened to 64 bits because a volume above 2147483647 would not fit the record's lastVolume.
    int64_t lastVolume = w.lastVolume;
    bool fired = false;
    if (w.priceState == kAlertMonitoring) {
        // The bound counts only when the last price was below it or there is none yet. With a
        // bound of 10.50, a last price of 10.40 and a quote of 10.60 fire; a last price of 10.60
        // skips the test. A quote without a price, 0, is ignored.
        if (w.upOn && w.upPrice > 0 && (w.upPrice > w.lastPrice || w.lastPrice == 0) && price > 0) {
            w.lastPrice = price;
            if (price >= w.upPrice) {
                fired = true;
                w.upOn = static_cast<uint8_t>(Fire(w, kPriceGroup, kUpCondition, price, w.priceMode));
            }
        }
        if (w.downOn && w.downPrice > 0 && (w.downPrice < w.lastPrice || w.lastPrice == 0) && price > 0) {
            w.lastPrice = price;
            if (price <= w.downPrice) {
                fired = true;
                w.downOn = static_cast<uint8_t>(Fire(w, kPriceGroup, kDownCondition, price, w.priceMode));
            }
        }
        if (!w.upOn && !w.downOn) RemoveAlert(AlertText(w.code));
    }
    if (w.rangeOn && hasChange) {
        // The fall is kept as a positive number and negated for the test: 3 fires at a change of
        // -3.00 or lower.
        const double fall = w.fallPct;
        if (fall > 0 && (-fall < w.lastChange || w.lastChange == 0)) {
            w.lastChange = change;
            if (change <= -fall) {
                fired = true;
                // The range and volume groups do not use the user's answer; Fire has already
                // switched the group off in the list.
                Fire(w, kRangeGroup, kFallCondition, change, w.rangeMode);
            }
        }
        const double rise = w.risePct;
        if (rise > 0 && (rise > w.lastChange || w.lastChange == 0)) {
            w.lastChange = change;
            if (change >= rise) {
                fired = true;
                Fire(w, kRangeGroup, kRiseCondition, change, w.rangeMode);
            }
        }
    }
    if (w.volOn) {
        if (w.volUp > 0 && (lastVolume < w.volUp || lastVolume == 0) && volume > 0) {
            lastVolume = volume;
            if (volume >= w.volUp) {
                fired = true;
                Fire(w, kVolumeGroup, kVolUpCondition, static_cast<double>(volume), w.volMode);
            }
        }
        if (w.volDown > 0 && (lastVolume > w.volDown || lastVolume == 0) && volume > 0) {
            lastVolume = volume;
            if (volume <= w.volDown) {
                fired = true;
                Fire(w, kVolumeGroup, kVolDownCondition, static_cast<double>(volume), w.volMode);
            }
        }
    }
    return fired ? 1 : -1;
}

// Returns 1 when the user accepted the popup and 0 when it was closed another way. With sound only
// there is nothing to answer, so the result is 1.
int CDlgWarnlist::ShowHint(int mode, QX_STJUD alert, int group, double value, int condition) {
    const auto popup = [&] {
        // The list can own the popup only while its window exists; otherwise the popup has no
        // owner.
        CShowHint hint(Exists() ? this : nullptr);
        hint.m_strMessage = AlertHintMessage(alert, group, value, condition, LocalTimeText("%Y-%m-%d %H:%M"));
        return hint.DoModal() == IDOK;
    };
    bool ok = true;
    if (mode == kNotifyPopup || mode == kNotifyBoth) ok = popup();
    if (mode == kNotifySound || mode == kNotifyBoth) PlaySoundFile(m_strSoundFile);
    return ok ? 1 : 0;
}

// ---- the window

bool CDlgWarnlist::OnInitDialog() {
    Dialog::OnInitDialog();
    // Comes before UpdateShowTrade below, which fills the rows from the loaded alerts.
    LoadFile();
    for (size_t i = 0; i < m_Buttons.size(); ++i) {
        // Each button uses two neighbouring bitmap numbers: the first button 849 and 850, the
        // fifth 857 and 858.
        const uint32_t face = static_cast<uint32_t>(849 + 2 * i);
        m_Buttons[i].LoadBitmaps(face, face, face + 1);
    }
    const std::optional<Bitmap> close = Bitmap::LoadFile("IMAGE\\DlgBkg\\warnlist_close.bmp");
    const std::optional<Bitmap> closeDown = Bitmap::LoadFile("IMAGE\\DlgBkg\\warnlist_close_down.bmp");
    // If only the second picture is missing, the first serves for both; without the first, no
    // bitmaps are set on the button.
    if (close) m_Close.SetBitmaps(*close, closeDown.value_or(*close));
    m_List.SetHeader(m_Header);
    m_List.SetCheckBoxes(true);
    m_List.SetGridLines(m_nGridLines != 0);
    // The scroll bar's width is taken off before the columns share the rest. A remaining width of
    // 320 gives columns of 60, 60 and 198.
    const int width = m_List.WindowRect().Width() - kScrollBarWidth - 1;
    m_List.InsertColumn(0, "选择", width * 12 / 64, ListCtrl::Align::Center);
    m_List.InsertColumn(1, "商品名称", width * 12 / 64, ListCtrl::Align::Center);
    m_List.InsertColumn(2, "预警", width - 2 * (width * 12 / 64) - 2, ListCtrl::Align::Center);
    UpdateShowTrade();
    // The new rows are unticked, so delete and edit start disabled; EnableRowButtons turns them on
    // with the first tick.
    m_Buttons[3].Enable(false);
    m_Buttons[4].Enable(false);
    return true;
}

void CDlgWarnlist::OnDestroy() {
    // SetAlert and Fire change the alerts without writing the file, so this save keeps what they
    // changed since the last button action.
    SaveFile();
    g_bWarnListShown = false;
    Dialog::OnDestroy();
}

void CDlgWarnlist::Show(bool show) {
    if (show) {
        // A list already shown is neither moved nor refilled, so it stays where the user put it.
        if (g_bWarnListShown) return;
        g_bWarnListShown = true;
        if (Window* main = MainWindow()) {
            if (main->IsMinimized()) main->Show(ShowCommand::ShowMaximized);
            const Rect over = main->WindowRect();
            const Rect own = WindowRect();
            // Centres the list over the main window: with the main window at 100 and 1200 wide, a
            // list 400 wide starts at 100 + 800 / 2 = 500.
            Move(Rect::FromSize(over.left + (over.Width() - own.Width()) / 2,
                                over.top + (over.Height() - own.Height()) / 2, ClientRect().Width(),
                                ClientRect().Height()));
        }
        Window::Show(ShowCommand::Show);
        SetForegroundWindow();
        // Fire refills the rows only while the list is shown, so they may be out of date when it
        // reappears.
        UpdateShowTrade();
        return;
    }
    if (!g_bWarnListShown) return;
    g_bWarnListShown = false;
    Window::Show(ShowCommand::Hide);
}

void CDlgWarnlist::InsertNoticeTrade(const QX_STJUD& alert) {
    // Each row goes in at the top, so the rows stand in the reverse order of m_Alerts.
    const int row = m_List.InsertItem(0, AlertRowState(alert));
    m_List.SetItemText(row, 1, AlertText(alert.name));
    m_List.SetItemText(row, 2, AlertRowCondition(alert));
    // NOTE: a row knows its alert by code; names are not unique.
    m_List.SetItemData(row, static_cast<uintptr_t>(IndexOf(AlertText(alert.code)) + 1));
    m_List.SetCheck(row, false);
}

std::string CDlgWarnlist::RowCode(int row) const {
    // The row data is the alert's place plus one, which leaves 0 to mean that the row has no
    // alert.
    const uintptr_t data = m_List.GetItemData(row);
    // The row's alert as it was when the rows were filled; rows of an alert
    // removed since find no code and are left alone.
    if (data == 0 || data > m_Alerts.size()) return {};
    const QX_STJUD& alert = m_Alerts[data - 1];
    return AlertText(alert.name) == m_List.GetItemText(row, 1) ? Trimmed(AlertText(alert.code)) : std::string();
}

void CDlgWarnlist::UpdateShowTrade() {
    // The rows are built anew with their boxes cleared, so the user's ticks are lost at each
    // refill.
    m_List.DeleteAllItems();
    for (const QX_STJUD& alert : m_Alerts) {
        // A group gets a row when one of its bounds is above 0, whether or not it is switched on.
        // An alert with a price and a volume bound therefore takes two rows that lead to the same
        // code.
        if (alert.upPrice > 0 || alert.downPrice > 0) InsertNoticeTrade(alert);
        if (alert.fallPct > 0 || alert.risePct > 0) InsertNoticeTrade(alert);
        if (alert.volUp > 0 || alert.volDown > 0) InsertNoticeTrade(alert);
    }
}

void CDlgWarnlist::EnableRowButtons() {
    bool ticked = false;
    for (int row = 0; row < m_List.GetItemCount() && !ticked; ++row) ticked = m_List.GetCheck(row);
    m_Buttons[3].Enable(ticked);
    m_Buttons[4].Enable(ticked);
}

// Applies one action to the ticked rows. With nothing ticked, start and stop take all rows, while
// delete takes none. Returns true when at least one row led to an alert.
bool CDlgWarnlist::ProcessChecked(int action) {
    std::vector<int> rows;
    // Ticked rows are gathered from the bottom up, so deleting one does not shift those still to
    // come: with rows 1 and 4 ticked, row 4 goes first.
    for (int row = m_List.GetItemCount() - 1; row >= 0; --row)
        if (m_List.GetCheck(row)) rows.push_back(row);
    const bool anyTicked = !rows.empty();
    if (!anyTicked && action != kDelete)
        for (int row = 0; row < m_List.GetItemCount(); ++row) rows.push_back(row);
    // Codes first: deleting changes the alerts' places that rows point at.
    std::vector<std::pair<int, std::string>> targets;
    for (int row : rows) targets.emplace_back(row, RowCode(row));
    bool matched = false;
    for (const auto& [row, code] : targets) {
        if (code.empty()) continue;
        const int index = IndexOf(code);
        // Two ticked rows can belong to one alert; after the first has deleted it, the second
        // finds no place and is skipped.
        if (index < 0) continue;
        matched = true;
        if (action == kDelete) {
            m_List.DeleteItem(row);
            m_Alerts.erase(m_Alerts.begin() + index);
        } else {
            m_Alerts[static_cast<size_t>(index)].priceState = action == kStart ? kAlertMonitoring : kAlertStopped;
            m_List.SetItemText(row, 0, action == kStart ? "监控中" : "已停止");
        }
    }
    // Row data are places in the list: refill after a deletion moved them.
    if (action == kDelete && matched) UpdateShowTrade();
    SaveFile();
    return matched;
}

void CDlgWarnlist::OnEdit() {
    // The selected row is edited; the ticks only decide whether the button is enabled.
    const int row = m_List.GetFirstSelected();
    if (row < 0) return;
    const std::string code = RowCode(row);
    if (code.empty() || IndexOf(code) < 0) return;
    if (m_runSetup && m_runSetup(*this, code)) UpdateShowTrade();
}

bool CDlgWarnlist::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case IDC_MONITOR: ProcessChecked(kStart); return true;
    case IDC_STOP: ProcessChecked(kStop); return true;
    case IDC_DELETE: ProcessChecked(kDelete); return true;
    case IDC_ADD:
        // The empty code asks the setup for a new alert instead of an existing one. The rows are
        // refilled only if it reports success.
        if (m_runSetup && m_runSetup(*this, {})) UpdateShowTrade();
        return true;
    case IDC_EDIT: OnEdit(); return true;
    case IDC_CLOSE: Show(false); return true;
    case IDC_LIST:
        if (notifyCode == NM_CLICK || notifyCode == NM_KILLFOCUS) EnableRowButtons();
        return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}

LResult CDlgWarnlist::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number != WM_QUOTE_UPDATE) return Dialog::OnMessage(number, wParam, lParam);
    // The message carries a pointer to the code's text and the kind of update, so the text must
    // stay valid during the call. The sender gets 1 when an alert fired and 0 otherwise.
    return OnDataChanged(reinterpret_cast<const char*>(wParam), static_cast<int>(lParam));
}

void CDlgWarnlist::OnPaint(DeviceContext& dc) {
    // The picture is loaded at each paint and stretched over the client area; if it cannot be
    // loaded, nothing is drawn here.
    std::optional<Bitmap> background = Bitmap::LoadFile("IMAGE\\DlgBkg\\warnlist_bk.bmp");
    if (!background) return;
    dc.StretchBlt(ClientRect().Normalized(), *background, Rect{0, 0, background->Width(), background->Height()},
                  SRCCOPY);
}
