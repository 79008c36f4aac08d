#include "app/Affiche.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {
// Template 322: 290 x 221 dialog units in its 9-point font.
constexpr int kWidth = 435;
constexpr int kHeight = 360;
constexpr int kMargin = 6;
Font NoticeFont() { return Font::FromPoints("宋体", 90); }
}  // namespace

int CAffiche::DoModal() { return RunModalAt(CentredOnScreen(kWidth, kHeight), WS_CAPTION | WS_SYSMENU, ""); }

int CAffiche::OnCreate() { return OnInitDialog() ? 0 : -1; }

bool CAffiche::OnInitDialog() {
    // The file is shown as it stands: text, never markup or an ini file.
    m_strText = platform::ReadWholeFile("Affiche.ini").value_or("");
    lines_.clear();
    size_t start = 0;
    while (start <= m_strText.size()) {
        size_t end = m_strText.find('\n', start);
        if (end == std::string::npos) end = m_strText.size();
        std::string line = m_strText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

int CAffiche::VisibleLineCount() const {
    Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(NoticeFont());
    const int lineHeight = std::max(1, dc.GetTextExtent("国").height);
    return std::max(1, (ClientRect().Height() - 2 * kMargin) / lineHeight);
}

void CAffiche::ScrollBy(int lines) {
    const int last = std::max(0, static_cast<int>(lines_.size()) - VisibleLineCount());
    firstLine_ = std::clamp(firstLine_ + lines, 0, last);
    Invalidate();
}

void CAffiche::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    dc.FillSolidRect(client, Rgb(255, 255, 255));
    dc.SelectFont(NoticeFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Rgb(0, 0, 0));
    const int lineHeight = std::max(1, dc.GetTextExtent("国").height);
    int y = kMargin;
    for (size_t i = static_cast<size_t>(firstLine_); i < lines_.size() && y < client.bottom; ++i, y += lineHeight)
        dc.DrawText(lines_[i], Rect{kMargin, y, client.right - kMargin, y + lineHeight}, DT_SINGLELINE | DT_NOPREFIX);
}

bool CAffiche::OnMouseWheel(uint32_t, int delta, Point) {
    ScrollBy(delta > 0 ? -3 : 3);
    return true;
}

void CAffiche::OnKeyDown(uint32_t key, uint32_t, uint32_t) {
    if (key == VK_UP) ScrollBy(-1);
    if (key == VK_DOWN) ScrollBy(1);
    if (key == VK_PRIOR) ScrollBy(-VisibleLineCount());
    if (key == VK_NEXT) ScrollBy(VisibleLineCount());
}
