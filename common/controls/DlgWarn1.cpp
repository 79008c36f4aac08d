#include "common/controls/DlgWarn1.h"

#include <algorithm>
#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/StaticControl.h"

using namespace platform::ui;

namespace {

// Pictures by button style: (normal, pressed) for OK and for Cancel.
struct ButtonPictures {
    uint32_t okUp, okDown, cancelUp, cancelDown;
};
constexpr ButtonPictures kOkCancelPictures{565, 566, 562, 563};
constexpr ButtonPictures kYesNoPictures{709, 710, 711, 712};

constexpr ColorRef kPlainBackground = Rgb(236, 238, 242);
constexpr const char* kBarPicture = "IMAGE\\DlgBkg\\bottom_bar_bg.bmp";
constexpr const char* kBodyPicture = "IMAGE\\DlgBkg\\Save_BG.bmp";
// Between the message and the right edge of a box made as wide as its pictures.
constexpr int kTextMargin = 8;
constexpr int kMarkRight = 70;
// How much wider than its pictures a message's unbroken piece makes the box.
constexpr int kMostWidening = 480;

}  // namespace

DialogTemplate CDlgWarn1::WarnTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "警告";
    t.width = 137;
    t.height = 69;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.fontFace = "Verdana";
    t.fontPoints = 10;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    t.items = {
        {ControlKind::Button, IDOK, "OK", 26, 49, 33, 14, button},
        {ControlKind::Button, IDCANCEL, "Cancel", 79, 49, 36, 14, button},
        {ControlKind::Static, kShownTextId, "Static", 56, 19, 74, 23, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP},
    };
    return t;
}

CDlgWarn1::CDlgWarn1(Window* parent) : Dialog(WarnTemplate(), parent) {
    BindControl(IDOK, m_btnOK);
    BindControl(IDCANCEL, m_btnCancel);
}

Rect CDlgWarn1::ShownTextRect() const {
    Window* shown = Item(kShownTextId);
    if (!shown) return Rect{};
    const Rect window = shown->WindowRect();
    const Point topLeft = ScreenToClient(window.TopLeft());
    return Rect::FromSize(topLeft.x, topLeft.y, window.Width(), window.Height());
}

int CDlgWarn1::ExtraHeightForText(int textWidth, int textHeight) const {
    // Measured as the static wraps and draws it: a Chinese line breaks
    // between any two characters and a long path where it can.
    if (auto* shown = dynamic_cast<StaticControl*>(Item(kShownTextId)))
        if (const int height = shown->TextHeightForWidth(m_strMessage, textWidth); height > 0)
            return std::max(0, height - textHeight);
    Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(GetFont());
    Rect measured = Rect::FromSize(0, 0, textWidth, textHeight);
    dc.DrawText(m_strMessage, measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return std::max(0, measured.Height() - textHeight);
}

void CDlgWarn1::FitToPictures() {
    const std::optional<Bitmap> bar = Bitmap::LoadFile(kBarPicture);
    const std::optional<Bitmap> body = bar ? Bitmap::LoadFile(kBodyPicture) : std::nullopt;
    if (!body) return;
    // NOTE: the pictures are drawn for the client the template gives in its
    // own font; in another one the box is wider or shorter than they are (a
    // notch at the right, the body over the bar, the button across its
    // edge), so the box takes the pictures' size and keeps the message in it.
    const Rect outer = WindowRect();
    const Rect client = ClientRect();
    const Size fitted{body->Width(), body->Height() + kBottomBarHeight};
    if (client.Width() != fitted.width || client.Height() != fitted.height)
        Move(Rect::FromSize(outer.left + (client.Width() - fitted.width) / 2,
                            outer.top + (client.Height() - fitted.height) / 2, fitted.width, fitted.height));
    // NOTE: the message takes all the room the body gives right of its mark
    // (the picture's circle ends 70 pixels in), so that a short sentence
    // ("请自己建立自定义工具条") stays on one line.
    Rect text = ShownTextRect();
    text.left = std::min(text.left, kMarkRight + kTextMargin);
    text.right = std::max(text.left + 1, fitted.width - kTextMargin);
    if (Window* shown = Item(kShownTextId)) shown->Move(text);
}

bool CDlgWarn1::OnInitDialog() {
    Dialog::OnInitDialog();
    FitToPictures();
    m_strShown = m_strMessage;
    SetItemText(kShownTextId, m_strShown);
    // A piece of the message the static cannot break (a path) makes the box
    // wider, up to a bound, rather than run past its edge; the pictures end in
    // the plain background, so the wider box shows no seam.
    if (auto* shown = dynamic_cast<StaticControl*>(Item(kShownTextId))) {
        Rect text = ShownTextRect();
        const int wider = std::min(kMostWidening, shown->WidestUnbrokenWidth(m_strMessage) - text.Width());
        if (wider > 0) {
            const Rect outer = WindowRect();
            const Rect client = ClientRect();
            Move(Rect::FromSize(outer.left - wider / 2, outer.top, client.Width() + wider, client.Height()));
            text.right += wider;
            shown->Move(text);
        }
    }
    // NOTE: a message longer than the template's text area makes the box
    // taller rather than cut the message off.
    Rect text = ShownTextRect();
    if (const int extra = ExtraHeightForText(text.Width(), text.Height()); extra > 0) {
        const Rect outer = WindowRect();
        const Rect client = ClientRect();
        Move(Rect::FromSize(outer.left, outer.top - extra / 2, client.Width(), client.Height() + extra));
        text.bottom += extra;
        if (Window* shown = Item(kShownTextId)) shown->Move(text);
    }
    PlaceButtons();
    SetText(m_strCaption);
    return true;
}

void CDlgWarn1::PlaceButtons() {
    const Rect client = ClientRect();
    const ButtonPictures& pictures = m_nButtonStyle == 0 ? kOkCancelPictures : kYesNoPictures;
    const Rect okPlace = Rect::FromSize(client.right - 192, client.bottom - 30, kButtonWidth, kButtonHeight);
    m_btnOK.Move(okPlace);
    m_btnOK.LoadBitmaps(pictures.okUp, pictures.okDown);
    m_btnCancel.Move(okPlace.Offset(kButtonWidth + 6, 0));
    m_btnCancel.LoadBitmaps(pictures.cancelUp, pictures.cancelDown);
    // A notice keeps its OK button where it is; only Cancel goes.
    if (m_nOkOnly == 1) m_btnCancel.Show(ShowCommand::Hide);
}

bool CDlgWarn1::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), kPlainBackground);
    return true;
}

void CDlgWarn1::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect().Normalized();
    // The pictures are read at every paint; the body is drawn only over a
    // bottom bar that loaded. The message is the static's, drawn over them.
    if (std::optional<Bitmap> bar = Bitmap::LoadFile(kBarPicture)) {
        const Rect strip{client.left, client.bottom - kBottomBarHeight, client.right, client.bottom};
        dc.StretchBlt(strip, *bar, Rect{0, 0, bar->Width(), bar->Height()}, SRCCOPY);
        if (std::optional<Bitmap> body = Bitmap::LoadFile(kBodyPicture))
            dc.BitBlt(client.left, client.top, body->Width(), body->Height(), *body, 0, 0, SRCCOPY);
    }
}
