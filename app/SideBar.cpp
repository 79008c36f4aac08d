/*
 * Builds the frame's side column and stacks its six controls from top to bottom. CreateBar borrows
 * the edit and the list from the frame, makes them children of the bar beside its own four
 * controls and runs the first layout, which later size changes repeat. Commands from the controls
 * are handed on to the parent window.
 */
#include "app/SideBar.h"

#include <algorithm>

#include "lists/FrameEdit.h"
#include "lists/FrameList.h"

using namespace platform::ui;

namespace {
constexpr int kMargin = 4;
constexpr int kLabelHeight = 16;
constexpr int kComboHeight = 24;
constexpr int kEditHeight = 22;
}  // namespace

bool CSideBar::CreateBar(Window& frame, CFrameEdit& edit, CFrameList& list) {
    m_pEdit = &edit;
    m_pList = &list;
    const Rect start = Rect::FromSize(0, 0, kBarWidth, 400);
    if (!Create(&frame, start, WS_CHILD, kBarId)) return false;
    const Rect none = Rect::FromSize(0, 0, 10, 10);
    const uint32_t child = WS_CHILD | WS_VISIBLE;
    // The chain stops at the first control that fails. The list has to stay last, because OnSize
    // takes its existence as the sign that the others exist.
    if (!m_wndIndicatorLabel.Create(this, none, child) ||
        !m_wndIndicators.Create(this, none, child | CBS_DROPDOWNLIST, IDC_INDICATOR_COMBO) ||
        !m_wndExchangeLabel.Create(this, none, child) ||
        !m_wndExchanges.Create(this, none, child | LBS_NOTIFY, IDC_EXCHANGE_LIST) ||
        !edit.Create(this, none, child | WS_TABSTOP, IDC_CODE_EDIT) ||
        !list.Create(this, none, child | LBS_NOTIFY, IDC_CODE_LIST))
        return false;
    m_wndIndicatorLabel.SetText("指标切换");
    m_wndExchangeLabel.SetText("商品选择");
    // Gives the controls their real places; until here each has the 10 by 10 placeholder size.
    OnSize(0, start.Width(), start.Height());
    return true;
}

void CSideBar::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    // A size change can arrive before the controls are made, so the layout waits for the last of
    // them.
    if (!m_pList || !m_pList->Exists()) return;
    const int inner = width - 2 * kMargin;
    int y = kMargin;
    m_wndIndicatorLabel.Move(Rect::FromSize(kMargin, y, inner, kLabelHeight));
    y += kLabelHeight;
    m_wndIndicators.Move(Rect::FromSize(kMargin, y, inner, kComboHeight));
    y += kComboHeight + kMargin;
    m_wndExchangeLabel.Move(Rect::FromSize(kMargin, y, inner, kLabelHeight));
    y += kLabelHeight;
    // The exchanges take a third of what is left, the instruments the rest.
    const int rest = std::max(0, height - y - kEditHeight - 3 * kMargin);
    // With a height of 400, y is 64 here and rest is 302: the exchanges get 100, the edit starts
    // at 168, and the list starts at 194 with the remaining 202.
    const int exchanges = rest / 3;
    m_wndExchanges.Move(Rect::FromSize(kMargin, y, inner, exchanges));
    y += exchanges + kMargin;
    m_pEdit->Move(Rect::FromSize(kMargin, y, inner, kEditHeight));
    y += kEditHeight + kMargin;
    m_pList->Move(Rect::FromSize(kMargin, y, inner, std::max(0, height - y - kMargin)));
}

bool CSideBar::OnCommand(uint32_t id, uint32_t notifyCode) {
    Window* frame = Parent();
    // Without a parent the command is reported as not handled.
    return frame && frame->RouteCommand(id, notifyCode);
}

void CSideBar::SetShown(bool shown) {
    m_bShown = shown;
    Show(shown ? ShowCommand::Show : ShowCommand::Hide);
}

void CSideBar::EnableControls(bool enable) {
    // The list and edit pointers are null until CreateBar has run, hence the test in the loop.
    for (Window* control : std::initializer_list<Window*>{m_pList, m_pEdit, &m_wndExchanges, &m_wndIndicators})
        if (control) control->Enable(enable);
}
