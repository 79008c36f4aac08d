#pragma once
// The alert list window "行情预警" (template 848) and the alerts it owns: one
// object for the whole run, its window made hidden with the main frame. The
// list is evaluated on every quote update of an alerted instrument, shown or
// not. User-interface thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "alerts/AlertRecord.h"
#include "common/controls/BitmapButton.h"
#include "common/controls/XHeaderCtrl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"

struct tagQUOTE_SNAPSHOT;

class CDlgWarnlist : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 848;
    enum : uint32_t { IDC_MONITOR = 1432, IDC_STOP = 1433, IDC_ADD = 11004, IDC_DELETE = 11002, IDC_EDIT = 11003,
                      IDC_LIST = 1434, IDC_CLOSE = 1440 };
    // `ProcessChecked`'s actions.
    enum Action { kDelete = 0, kStart = 1, kStop = 2 };

    CDlgWarnlist();
    static platform::ui::DialogTemplate WarnlistTemplate();

    // The frame's subscription of a code that no view shows (set at start-up).
    std::function<void(const std::string& code)> m_addWatchedCode;
    // The alert set-up dialog, run modally on this list; the edited code or
    // empty; true when it ended with OK (set at start-up).
    std::function<bool(CDlgWarnlist& list, const std::string& code)> m_runSetup;

    // Fills the empty list from tradeset.dat: records stopped by a firing and
    // codes the code book does not know are dropped; each code is watched.
    void LoadFile();
    // False, and said in the log, when the old file stayed; a file that did
    // not load whole and could not be kept beside is never replaced.
    bool SaveFile();
    // 1 and the alert copied when one has the code, else -1.
    int FindAlert(const std::string& code, QX_STJUD& alert) const;
    // Replaces the alert of the same code or appends under the limit; 0 when refused.
    int SetAlert(const QX_STJUD& alert);
    // Group 0 sets the price state, 1 the range switch, 2 the volume switch.
    void ChangeSet(const std::string& code, int group, int value);
    bool RemoveAlert(const std::string& code);
    // WM_QUOTE_UPDATE: evaluates the first alert of the code; 1 when one fired.
    int OnDataChanged(const char* code, int kind);
    // Evaluates one working copy; 1 when something fired, else -1.
    int OnJudge(const tagQUOTE_SNAPSHOT& snapshot, QX_STJUD& alert, int decimals);
    // Tells the user by the notify mode; 1 for OK or no popup, 0 otherwise.
    int ShowHint(int mode, QX_STJUD alert, int group, double value, int condition);

    using platform::ui::Window::Show;
    void Show(bool show);
    void UpdateShowTrade();
    bool ProcessChecked(int action);
    static bool IsShownFlag();

    std::vector<QX_STJUD> m_Alerts;
    std::string m_strSoundFile;
    platform::ui::ListCtrl m_List;
    CXHeaderCtrl m_Header;  // the list's column titles
    std::array<CBitmapButton, 5> m_Buttons;
    // The window's own close control: it hides the window, as the close box does.
    platform::ui::Button m_Close;
    int m_nGridLines = 0;
    bool m_bSaveRefused = false;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override { Show(false); }
    void OnDestroy() override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    void KeepDamagedFile(AlertFileRead how, size_t wholeRecords);
    int IndexOf(const std::string& code) const;
    void InsertNoticeTrade(const QX_STJUD& alert);
    void EnableRowButtons();
    void OnEdit();
    int Fire(QX_STJUD& alert, int group, int condition, double value, int mode);
    std::string RowCode(int row) const;
};

// The text of a list row's condition column.
std::string AlertRowCondition(const QX_STJUD& alert);
// The state column: "监控中", "已停止" or empty.
std::string AlertRowState(const QX_STJUD& alert);
// The quote's change in percent as the evaluation sees it: two decimals.
double AlertChangePercent(int32_t last, int32_t previousClose);
