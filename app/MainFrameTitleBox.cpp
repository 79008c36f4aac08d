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
    const int left = m_nSkinType == kLeftPlacementSkin ? frame.left : frame.right - kRightOffset;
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
