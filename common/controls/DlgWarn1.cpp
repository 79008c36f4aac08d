#include "common/controls/DlgWarn1.h"

#include <algorithm>

#include "platform/ui/DeviceContext.h"

using namespace platform::ui;

namespace {

// The template's 137 x 69 dialog units in its Verdana 10-point font.
constexpr int kClientWidth = 240;
constexpr int kClientHeight = 138;
// The message area, the template's static 1371 at (56, 19), 74 x 23.
constexpr Rect kShownText = Rect::FromSize(98, 38, 130, 46);

// Pictures by button style: (normal, pressed) for OK and for Cancel.
struct ButtonPictures {
    uint32_t okUp, okDown, cancelUp, cancelDown;
};
constexpr ButtonPictures kOkCancelPictures{565, 566, 562, 563};
constexpr ButtonPictures kYesNoPictures{709, 710, 711, 712};

Font MessageFont() { return Font::FromPoints("Verdana", 100); }

}  // namespace

CDlgWarn1::CDlgWarn1(Window* parent) : parent_(parent) {}


int CDlgWarn1::DoModal() {
    const int height = kClientHeight + ExtraHeightForText();
    return RunModalAt(CentredOnScreen(kClientWidth, height), WS_CAPTION | WS_SYSMENU, m_strCaption);
}

int CDlgWarn1::ExtraHeightForText() const {
    Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(MessageFont());
    Rect measured = Rect::FromSize(0, 0, kShownText.Width(), kShownText.Height());
    dc.DrawText(m_strMessage, measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return std::max(0, measured.Height() - kShownText.Height());
}

int CDlgWarn1::OnCreate() {
    SetFont(MessageFont());
    return OnInitDialog() ? 0 : -1;
}

bool CDlgWarn1::OnInitDialog() {
    const Rect client = ClientRect();
    const ButtonPictures& pictures = m_nButtonStyle == 0 ? kOkCancelPictures : kYesNoPictures;
    const Rect okPlace = Rect::FromSize(client.right - 192, client.bottom - 30, kButtonWidth, kButtonHeight);
    const Rect cancelPlace = okPlace.Offset(kButtonWidth + 6, 0);
    m_btnOK.Create(this, okPlace, WS_CHILD | WS_VISIBLE | WS_TABSTOP, IDOK);
    m_btnOK.LoadBitmaps(pictures.okUp, pictures.okDown);
    m_btnCancel.Create(this, cancelPlace, WS_CHILD | WS_VISIBLE | WS_TABSTOP, IDCANCEL);
    m_btnCancel.LoadBitmaps(pictures.cancelUp, pictures.cancelDown);
    // A notice keeps its OK button where it is; only Cancel goes.
    if (m_nOkOnly == 1) m_btnCancel.Show(ShowCommand::Hide);
    m_strShown = m_strMessage;
    shownTextRect_ = kShownText;
    shownTextRect_.bottom += client.Height() - kClientHeight;
    return true;
}

bool CDlgWarn1::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), Rgb(236, 238, 242));
    return true;
}

void CDlgWarn1::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect().Normalized();
    // The pictures are read at every paint; the body is drawn only over a
    // bottom bar that loaded.
    if (std::optional<Bitmap> bar = Bitmap::LoadFile("IMAGE\\DlgBkg\\bottom_bar_bg.bmp")) {
        const Rect strip{client.left, client.bottom - kBottomBarHeight, client.right, client.bottom};
        dc.StretchBlt(strip, *bar, Rect{0, 0, bar->Width(), bar->Height()}, SRCCOPY);
        if (std::optional<Bitmap> body = Bitmap::LoadFile("IMAGE\\DlgBkg\\Save_BG.bmp"))
            dc.BitBlt(client.left, client.top, body->Width(), body->Height(), *body, 0, 0, SRCCOPY);
    }
    dc.SelectFont(MessageFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Rgb(0, 0, 0));
    dc.DrawText(m_strShown, shownTextRect_, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

