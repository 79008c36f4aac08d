#include "app/MainFrame.h"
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
    int left = m_nSkinType == kLeftPlacementSkin ? frame.left : frame.right - kRightOffset;
    // NOTE: the rule's place is kept where it is free; over the caption's
    // account buttons (注册, 用户中心) the box stands left of them instead.
    const Window& accounts = m_Caption.CaptionButtons();
    if (accounts.Exists() && accounts.IsVisible()) {
        const Rect buttons = accounts.WindowRect();
        const Rect box = Rect::FromSize(left, frame.top + kTopOffset, CBiao::kWidth, CBiao::kHeight);
        if (!buttons.Intersect(box).IsEmpty()) left = buttons.left - CBiao::kWidth - kTopOffset;
    }
    m_pBiao->Move(Rect::FromSize(left, frame.top + kTopOffset, CBiao::kWidth, CBiao::kHeight));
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
