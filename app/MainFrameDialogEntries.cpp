// Entries of the frame's small dialogs that the commands here open.
#include "app/MainFrame.h"
#include "common/LogWriters.h"

void CMainFrame::OnOrderStartNotice() {
    // FIXME: the order-start notice dialog (template 1223) is not written
    // yet; until it is, the missing order program is only logged.
    WriteLogString("runexe.ini [SOFT] 2 is empty: no order program to start");
}
