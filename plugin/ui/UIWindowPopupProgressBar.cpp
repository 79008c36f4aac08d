/*
 * Turns progress notices into bar positions. The number is parsed on the hub's thread, and a
 * posted task clamps it to 0..100 and moves the bar; 100 or more also hides the window.
 */
#include "plugin/ui/UIWindowPopupProgressBar.h"

#include <cstdlib>
#include <string>

#include "plugin/vq/NotifyHub.h"

namespace plugin::ui {

// atoi needs a terminated string, which a string_view does not promise, hence the copy.
int ProgressValue(std::string_view payload) { return std::atoi(std::string(payload).c_str()); }

void UIWindowPopupProgressBar::OnCreate() {
    m_status = Find(kProgressStatusName);
    m_progress = Find(kProgressBarName);
}

void UIWindowPopupProgressBar::OnBusinessNotice(const char* notice, int length) {
    if (vq::NoticeId(notice, length) != vq::NOTICE_PROGRESS) return;
    const int value = ProgressValue(vq::NoticePayload(notice, length));
    // NOTE: the hub's thread never touches a control: the window does.
    m_window.Post([this, value] { ShowProgress(value); });
}

void UIWindowPopupProgressBar::ShowProgress(int value) {
    if (value < 0) value = 0;
    if (value > 100) {
        // Clamping lets 130 run the same completion branch below as 100.
        value = 100;
        m_window.Show(false);
    }
    if (m_progress && value != m_progress->Value() && value >= m_progress->Minimum() && value <= m_progress->Maximum())
        m_progress->SetValue(value);
    if (value == 100) {
        if (m_status) {
            m_status->SetText("正在完成数据解析...");
            m_status->SetText("数据获取完成!");
        }
        m_window.Show(false);
    }
}

}  // namespace plugin::ui
