// Automatic cycling through the open pages: its dialog, its start and stop,
// and the second timer that turns to the next page.
#include <set>

#include "app/AppServices.h"
#include "app/PageBook.h"
#include "app/MyCycle.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "pages/TabStatus.h"
#include "pages/Tree.h"
#include "platform/ui/CommandState.h"

using namespace platform::ui;

namespace {

bool HasTwinNames(const std::vector<std::unique_ptr<CTreeList>>& pages) {
    std::set<std::string> seen;
    for (const auto& page : pages)
        if (!seen.insert(page->m_strName).second) return true;
    return false;
}

}  // namespace

void CPageBook::OnAutoCycle() {
    try {
        WritePaceLog("CMainFrame自动翻页");
        if (m_listPages.size() < 2) return;
        if (HasTwinNames(m_listPages)) {
            PromptMessage("当前打开页面中发现重名页面,请改名保存后再设置自动换页!", "警告");
            return;
        }
        if (m_bAutoCycle) {
            StopAutoCycle();
            return;
        }
        CMyCycle dialog;
        dialog.SetOwner(&m_Host.DialogOwner());
        dialog.m_bAuto = m_bAutoCycle;
        dialog.m_nSeconds = m_nCycleSeconds;
        for (const auto& page : m_listPages) dialog.m_PageList.push_back(page->m_strPath);
        if (dialog.DoModal() != IDOK) {
            m_nCycleTick = 0;
            return;
        }
        m_nCycleSeconds = dialog.m_nSeconds;
        m_bAutoCycle = dialog.m_bAuto;
        if (m_bAutoCycle && !dialog.m_PageList.empty()) {
            m_bCycleRunning = 1;
            // NOTE: the cycle covers the open tabs as they are; it removes none.
            const int shown = m_nCurPage;
            m_nCurPage = 1;
            SaveAutoCyclePara(static_cast<int>(m_listPages.size()));
            m_nTabCount = static_cast<int>(m_listPages.size());
            m_Host.PageTabs().Tabs().SetCurSel(0);
            if (shown > 1) ShowWind(0);
        } else {
            StopAutoCycle();
        }
        m_nCycleTick = 0;
    } catch (const std::exception& error) {
        // Dropped: the cycle keeps the state it reached.
        WriteDroppedError("CPageBook::OnAutoCycle", error);
    }
}

void CPageBook::StopAutoCycle() {
    SaveAutoCyclePara(0);
    EndAutoCycle();
}

void CPageBook::EndAutoCycle() {
    m_bAutoCycle = 0;
    m_bCycleRunning = 0;
    m_nCycleTick = 0;
}

void CPageBook::OnCycleTick() {
    if (m_bAutoCycle) {
        if (++m_nCycleTick > m_nCycleSeconds) {
            m_nCycleTick = 0;
            OnAutoChange();
        }
    }
    // NOTE: a cycle that stalls for want of pages clears its running mark
    // too, so the page commands it refuses are offered again.
    if (m_listPages.size() < 2) {
        m_bAutoCycle = 0;
        m_bCycleRunning = 0;
        m_Host.SetAutoPageControls(0);
    }
}
