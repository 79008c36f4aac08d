#include "app/MainFrame.h"

#include <algorithm>
#include <vector>

#include "platform/ui/ScreenMetrics.h"

using namespace platform::ui;

namespace {
constexpr int kLeftPlacementSkin = 7;
constexpr int kTopOffset = 2;
constexpr int kRightOffset = 104;
}  // namespace

void CMainFrame::CreateTitleBox() {
    if (m_pBiao->Exists()) return;
    const int screenWidth = WorkArea().Width();
    m_pBiao->CreateBox(*this, Rect::FromSize(screenWidth - CBiao::kWidth, 0, CBiao::kWidth, CBiao::kHeight));
}

void CMainFrame::PlaceTitleBox() {
    if (!m_pBiao || !m_pBiao->Exists()) return;
    const Rect frame = WindowRect();
    const int ruleLeft = m_nSkinType == kLeftPlacementSkin ? frame.left : frame.right - kRightOffset;
    // NOTE: the rule's place is kept where it is free. Where it would cover
    // the caption's account buttons (注册, 用户中心) or the button bar's
    // buttons, the box moves past what it covers (leftwards from the right
    // end, rightwards from the left one), along the frame's top edge, then
    // along the row under the account buttons.
    const bool fromLeft = m_nSkinType == kLeftPlacementSkin;
    std::vector<Rect> covered;
    const Window& accounts = m_Caption.CaptionButtons();
    if (accounts.Exists() && accounts.IsVisible()) covered.push_back(accounts.WindowRect());
    if (m_wndDlgBar.Exists() && m_wndDlgBar.IsVisible())
        for (const Window* button : m_wndDlgBar.Children())
            if (button->IsVisible()) covered.push_back(button->WindowRect());
    std::vector<int> tops = {frame.top + kTopOffset};
    if (!covered.empty() && accounts.Exists() && accounts.IsVisible())
        tops.push_back(accounts.WindowRect().bottom + kTopOffset);
    for (const int top : tops) {
        int left = ruleLeft;
        while (left >= frame.left && left + CBiao::kWidth <= frame.right) {
            const Rect box = Rect::FromSize(left, top, CBiao::kWidth, CBiao::kHeight);
            const auto over = std::find_if(covered.begin(), covered.end(),
                                           [&](const Rect& place) { return !place.Intersect(box).IsEmpty(); });
            if (over == covered.end()) {
                m_pBiao->Move(box);
                return;
            }
            left = fromLeft ? over->right + kTopOffset : over->left - CBiao::kWidth - kTopOffset;
        }
    }
    m_pBiao->Move(Rect::FromSize(ruleLeft, frame.top + kTopOffset, CBiao::kWidth, CBiao::kHeight));
}

void CMainFrame::OnShowBiao() {
    if (m_bBiaoShown) {
        m_pBiao->Show(ShowCommand::Hide);
    } else {
        m_pBiao->Show(ShowCommand::ShowNormal);
        PlaceTitleBox();
    }
    m_bBiaoShown = !m_bBiaoShown;
}
