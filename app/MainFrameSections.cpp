// The frame's section bar follows the section whose pages the tabs hold.
#include "app/MainFrame.h"

// NOTE: the frame's section numbers are the bar's indexes; sections past
// the bar's buttons repaint only its return and first-page buttons.
void CMainFrame::RedrawSectionTab(int section) { m_wndDlgBar.RepaintSection(section); }

void CMainFrame::SelectSectionTab(int section) { m_wndDlgBar.SelectSection(section); }
