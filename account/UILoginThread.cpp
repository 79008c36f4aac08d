/*
 * Runs the login dialog on a thread of its own while the main thread steers it. Start resets the
 * shared outcome and event, WaitForLogin pumps messages until the event is set, and Finish closes
 * the dialog and marks start-up done.
 */
#include "account/UILoginThread.h"

#include "account/NewLoginDlg.h"
#include "platform/ui/UserInterfaceThread.h"

using namespace platform::ui;

namespace {
constexpr int64_t kThreadEndWaitMs = 2000;
}

CUILoginThread::CUILoginThread()
    : m_Thread(std::make_unique<UserInterfaceThread>([this](UserInterfaceThread& thread) { DoLoginDialog(thread); })) {}

CUILoginThread::~CUILoginThread() { End(); }

void CUILoginThread::End() {
    if (!m_Thread->HasEnded()) {
        m_Thread->PostQuit();
        m_Thread->WaitForEnd(kThreadEndWaitMs);
    }
    delete m_pLoginDlg;
    m_pLoginDlg = nullptr;
}

bool CUILoginThread::DoLoginDialog(UserInterfaceThread& thread) {
    m_pLoginDlg = new CNewLoginDlg();
    // The callback deletes the dialog and clears the pointer, which is why SetProgress and Finish
    // test it and End may delete it again as null.
    return thread.RunDialog(*m_pLoginDlg, [this](int result) {
        m_bLoginOK = result == IDOK;
        delete m_pLoginDlg;
        m_pLoginDlg = nullptr;
    });
}

void CUILoginThread::Start() {
    g_LoginOutcome = LoginOutcome::Pending;
    // Cleared before the thread starts, so an earlier login's event cannot end the wait at once.
    LoginDoneEvent.Clear();
    m_Thread->Start();
}

LoginOutcome CUILoginThread::WaitForLogin() {
    PumpMessagesUntil(LoginDoneEvent);
    // NOTE: the outcome was written before the event, so it is readable
    // even when the cancel has already deleted the dialog.
    return g_LoginOutcome;
}

void CUILoginThread::SetProgress(int position) {
    if (m_pLoginDlg) m_pLoginDlg->SetProgress(position);
}

void CUILoginThread::Finish() {
    if (m_pLoginDlg) {
        m_pLoginDlg->Show(ShowCommand::Hide);
        if (m_pLoginDlg->m_Cancelled == 0) m_pLoginDlg->PostMessage(WM_COMMAND, MakeWParam(IDOK, BN_CLICKED));
    }
    m_Thread->PostQuit();
    m_Thread->WaitForEnd(kThreadEndWaitMs);
    StartupDone = 1;
}
