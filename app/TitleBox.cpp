#include "app/TitleBox.h"

#include <algorithm>
#include <vector>

#include "app/FrameCaption.h"
#include "app/NewDlgBar.h"
#include "platform/ui/ScreenMetrics.h"

using namespace platform::ui;

namespace {
constexpr int kLeftPlacementSkin = 7;
constexpr int kTopOffset = 2;
constexpr int kRightOffset = 104;
}  // namespace

void CTitleBox::RegisterCommands(CommandTable& table) {
    table.Add({{{ID_SHOW_BIAO, ID_SHOW_BIAO}},
               [this](uint32_t, uint32_t) {
                   OnShowBiao();
                   return true;
               },
               nullptr, "title box"});
}

void CTitleBox::Create() {
    if (m_pBiao->Exists()) return;
    const int screenWidth = WorkArea().Width();
    m_pBiao->CreateBox(m_Frame, Rect::FromSize(screenWidth - CBiao::kWidth, 0, CBiao::kWidth, CBiao::kHeight));
}

void CTitleBox::Place() {
    if (!m_pBiao || !m_pBiao->Exists()) return;
    const Rect frame = m_Frame.WindowRect();
    const int skin = m_skin();
    const int ruleLeft = skin == kLeftPlacementSkin ? frame.left : frame.right - kRightOffset;
    // NOTE: the rule's place is kept where it is free. Where it would cover
    // the caption's account buttons (注册, 用户中心) or the button bar's
    // buttons, the box moves past what it covers (leftwards from the right
    // end, rightwards from the left one), along the frame's top edge, then
    // along the row under the account buttons.
    const bool fromLeft = skin == kLeftPlacementSkin;
    std::vector<Rect> covered;
    const Window& accounts = m_Caption.CaptionButtons();
    if (accounts.Exists() && accounts.IsVisible()) covered.push_back(accounts.WindowRect());
    if (m_ButtonBar.Exists() && m_ButtonBar.IsVisible())
        for (const Window* button : m_ButtonBar.Children())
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

void CTitleBox::OnShowBiao() {
    if (m_bBiaoShown) {
        m_pBiao->Show(ShowCommand::Hide);
    } else {
        m_pBiao->Show(ShowCommand::ShowNormal);
        Place();
    }
    m_bBiaoShown = !m_bBiaoShown;
}
