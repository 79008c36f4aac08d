/*
 * Builds a toolbar of picture buttons from tables, paints it and passes its commands to the frame.
 * CreateBar stores the frame and creates the window; OnCreate then makes the buttons and registers
 * idle work that keeps their enabled state current. Each visible button asks the bar to paint the
 * ground beneath it and draws its own picture on top. A click reaches the bar as a command, which
 * it sends on to the frame. Buttons are owned by one list and looked up in it by id.
 */
#include "app/NewDlgBar.h"

#include "chart/ChartNode.h"
#include "pages/PageViewType.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/IdleWork.h"
#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

namespace {

// The visible buttons of template 871 in dialog units, with their normal
// and pointed-at bitmaps.
struct BarButton {
    uint32_t id;
    int x, y, width, height;
    // Hovered comes first, matching the parameters of CButtonST::SetBitmaps. The order also
    // decides the transparent colour, since OnPaint treats the two pictures differently.
    uint32_t hovered, normal;
};
// Positions are in dialog units. The x and y of the trading panel button hold only until
// PlaceTradingPanelButton moves it to the frame's right edge.
constexpr BarButton kButtons[] = {
    {33657, 1, 2, 27, 24, 5165, 1165},  {1525, 28, 2, 26, 24, 5166, 1166},  {1512, 63, 2, 33, 12, 5167, 1167},
    {1526, 63, 14, 33, 12, 19111, 11600}, {1510, 112, 2, 31, 12, 5169, 1169}, {1447, 112, 14, 31, 12, 5170, 1170},
    {1449, 143, 2, 30, 12, 5172, 1172},  {1448, 143, 14, 30, 12, 5171, 1171}, {11004, 188, 2, 33, 24, 5175, 1175},
    {1515, 221, 2, 31, 12, 5176, 1176},  {1520, 221, 14, 31, 12, 5183, 1183}, {1517, 267, 2, 34, 12, 5178, 1178},
    {1505, 267, 14, 34, 12, 5179, 1179}, {1504, 301, 2, 31, 12, 5180, 1180},  {1518, 301, 14, 31, 12, 5181, 1181},
    {1506, 332, 2, 31, 12, 19114, 19113}, {1519, 332, 14, 31, 12, 19112, 1245},
    {CNewDlgBar::kTradingPanelButton, 654, 7, 16, 16, 5551, 5550},
};

// The template's hidden picture buttons: bound and given bitmaps, never shown.
struct HiddenButton {
    uint32_t id;
    uint32_t hovered, normal;
};
constexpr HiddenButton kHiddenButtons[] = {
    {CNewDlgBar::kDrawingToolButton, 5188, 1188}, {33204, 5190, 1190}, {33205, 5191, 1191}, {33670, 5192, 1192},
    {32916, 5193, 1193}, {32917, 5194, 1194}, {32918, 5195, 1195}, {32920, 5196, 1196}, {32919, 5197, 1197},
    {32914, 5198, 1198}, {32944, 5199, 1199}, {32945, 5200, 1200}, {32946, 5201, 1201}, {32947, 5202, 1202},
    {32915, 5203, 1203}, {32948, 5204, 1204}, {32949, 5205, 1205}, {32950, 5206, 1206}, {33062, 5207, 1207},
    {33661, 5208, 1208}, {33061, 5209, 1209}, {11003, 5185, 1185},
};

// The chart buttons in the order they are shown; the last one stands for the group.
constexpr uint32_t kChartButtons[] = {32819, 33204, 33205, 32916, 32917, 32918, 32920, 32919, 32914, 32944, 32945,
                                      32946, 32947, 32915, 32948, 32949, 32950, 33062, 33661, 33061, 33670};
// ShowChartButtons does nothing until this button exists.
constexpr uint32_t kChartGroupButton = 33670;

// The hidden buttons with up, down and disabled pictures.
struct HiddenBitmapButton {
    uint32_t id;
    uint32_t up, down, disabled;
};
constexpr uint32_t kOilButton = 1503;
constexpr HiddenBitmapButton kHiddenBitmapButtons[] = {
    {kOilButton, 1125, 1126, 1127}, {1511, 1166, 5166, 1166}, {1522, 1186, 1186, 1186},
    {1523, 1187, 1187, 1187},       {33066, 1189, 1189, 1189},
};

// The pictures between the button groups.
struct BarPicture {
    int x;
    uint32_t bitmap;
};
// Only x is given, in dialog units, so 54 means pixel 108; the height is centred when painting.
constexpr BarPicture kPictures[] = {{54, 5168}, {102, 1168}, {178, 1174}, {257, 1177}};

// The buttons the bar's command-update handlers enable whatever happens.
constexpr uint32_t kAlwaysEnabled[] = {1447, 1448, 1449, 11004, 1503, 1504, 1505, 11003, 33657, 1511,
                                       1512, 1526, 1510, 1515, 1517, 1518, 1520, 1522, 1523, 1525};

// The template's font makes a dialog unit two pixels each way.
constexpr int Pixels(int dialogUnits) { return dialogUnits * 2; }

// The buttons of sections 0 to 8 (section 4's button has no window).
constexpr uint32_t kSectionButtons[] = {1447, 1448, 1449, 11004, 0, kOilButton, 1504, 1505, 11003};
constexpr uint32_t kReturnButton = 33657;
constexpr uint32_t kFirstPageButton = 1511;
// The place of kOilButton in kSectionButtons; the two must change together.
constexpr int kOilSection = 5;

ColorRef Greyed(ColorRef color) {
    // The weights add up to 100, so the luminance stays within 0 to 255 and the grey within 96 to
    // 181. Pure red gives 76 and then 96 + 25 = 121.
    const int luminance = (RedOf(color) * 30 + GreenOf(color) * 59 + BlueOf(color) * 11) / 100;
    const int grey = 96 + luminance / 3;
    return Rgb(grey, grey, grey);
}

// Copies the picture except its transparent pixels, which keep what lies below.
void DrawPicture(DeviceContext& dc, const Bitmap& picture, Point at, ColorRef transparent, bool greyed) {
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const ColorRef color = picture.GetPixel(x, y);
            // The match is exact and made on the original colour, before greying, so a disabled
            // button keeps the same outline.
            if (color != transparent) dc.SetPixel(at.x + x, at.y + y, greyed ? Greyed(color) : color);
        }
}

void SetEnabledState(Window& button, bool enabled) {
    // Called on every idle pass; without this test each pass would repaint the buttons.
    if (button.IsEnabled() == enabled) return;
    button.Enable(enabled);
    button.Invalidate(true);
}

}  // namespace

// The result tells only of the normal picture: a missing pointed-at one is no failure, as OnPaint
// then keeps showing the normal one.
bool CButtonST::SetBitmaps(uint32_t pointedAt, uint32_t normal) {
    normal_ = LoadNumberedBitmap(normal);
    pointed_ = LoadNumberedBitmap(pointedAt);
    Invalidate(true);
    return normal_.has_value();
}

// Reports the erasing as done, because OnPaint fills the whole client area itself.
bool CButtonST::OnEraseBackground(DeviceContext&) { return true; }

void CButtonST::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    dc.FillSolidRect(client, BackgroundColor());
    if (backdrop_ && Parent()) {
        const Rect place = WindowRect();
        // The backdrop gets the button's corner in the parent's coordinates, so it can paint the
        // very part of the bar the button covers.
        backdrop_(dc, Parent()->ScreenToClient(Point{place.left, place.top}));
    }
    const bool enabled = IsEnabled();
    // A held button keeps the pointed-at picture even when the pointer has moved off it.
    const bool showPointed = enabled && (pointedAt_ || held_) && pointed_;
    const std::optional<Bitmap>& picture = showPointed ? pointed_ : normal_;
    if (!picture) return;
    // Centred: a picture 40 wide in a client 54 wide starts at 7. A larger picture gets a negative
    // start and loses its edges evenly.
    const Point at{(client.Width() - picture->Width()) / 2, (client.Height() - picture->Height()) / 2};
    // Black is the see-through colour of the pointed-at picture, white that of the normal one.
    DrawPicture(dc, *picture, at, showPointed ? Rgb(0, 0, 0) : Rgb(255, 255, 255), !enabled);
}

void CButtonST::SetPointedAt(bool pointedAt) {
    if (pointedAt_ == pointedAt) return;
    pointedAt_ = pointedAt;
    Invalidate(true);
}

void CButtonST::OnMouseMove(uint32_t, Point point) {
    if (!IsEnabled()) return SetPointedAt(false);
    const bool inside = ClientRect().Contains(point);
    // Leave tracking is asked for once per entry, as the system's notice comes once per request.
    // Without it the button would stay lit after a quick exit.
    if (inside && !pointedAt_) TrackMouseLeave();
    SetPointedAt(inside);
}

void CButtonST::OnMouseLeave() { SetPointedAt(false); }

void CButtonST::OnLButtonDown(uint32_t, Point) {
    if (!IsEnabled()) return;
    held_ = true;
    // Capture brings the release here even when the pointer has left the button; otherwise held_
    // would stay set.
    SetCapture();
    Invalidate(true);
}

void CButtonST::OnLButtonUp(uint32_t, Point point) {
    if (!held_) return;
    // The held state and the capture are given up before the click is sent, because its handler
    // may open a dialog or destroy this button. Keep the notification last.
    held_ = false;
    if (CaptureWindow() == this) ReleaseCapture();
    Invalidate(true);
    // Released away from the button or disabled meanwhile: no click.
    if (IsEnabled() && ClientRect().Contains(point)) Notify(Handle(), BN_CLICKED);
}

// The idle work is registered under the bar's address, so it must be gone before that memory is,
// even if OnDestroy never ran.
CNewDlgBar::~CNewDlgBar() { RemoveIdleWork(this); }

bool CNewDlgBar::CreateBar(Window* frame) {
    // Must be set before Create, since OnCreate runs inside it and places the trading panel button
    // by the frame's width.
    frame_ = frame;
    SetBackgroundColor(Rgb(20, 22, 28));
    const int width = frame ? frame->ClientRect().Width() : Pixels(688);
    return Create(frame, Rect{0, 0, width, kBarHeight}, WS_CHILD | WS_VISIBLE, kTemplateId);
}

int CNewDlgBar::OnCreate() {
    // An answer of -1 makes the creation of the window fail, so the bar never runs with part of
    // its buttons.
    if (!CreateButtons()) return -1;
    PlaceTradingPanelButton();
    // The idle work keeps the handle and not the object, and looks the bar up on each run. If the
    // handle no longer leads to a bar, the cast gives null and nothing is done.
    const WindowHandle handle = Handle();
    AddIdleWork(this, [handle] {
        if (auto* bar = dynamic_cast<CNewDlgBar*>(Window::FromHandle(handle))) bar->UpdateButtonStates();
    });
    return 0;
}

void CNewDlgBar::OnDestroy() { RemoveIdleWork(this); }

CButtonST* CNewDlgBar::AddPictureButton(uint32_t id, const Rect& place, uint32_t style) {
    auto button = std::make_unique<CButtonST>();
    // Only a button whose window was created enters the list. The returned pointer is borrowed:
    // buttons_ owns the button.
    if (!button->Create(this, place, style, id)) return nullptr;
    buttons_.push_back(std::move(button));
    return static_cast<CButtonST*>(buttons_.back().get());
}

bool CNewDlgBar::CreateButtons() {
    for (const BarButton& spec : kButtons) {
        // A button at 1, 2 of 27 by 24 units becomes one at 2, 4 of 54 by 48 pixels.
        const Rect place = Rect::FromSize(Pixels(spec.x), Pixels(spec.y), Pixels(spec.width), Pixels(spec.height));
        CButtonST* button = AddPictureButton(spec.id, place, WS_CHILD | WS_VISIBLE);
        if (!button) return false;
        // Set for the visible buttons only. The callback holds the bar's address, and the bar owns
        // the buttons that call it.
        button->SetBackdrop([this](DeviceContext& dc, Point origin) { PaintBackdrop(dc, origin); });
        button->SetBitmaps(spec.hovered, spec.normal);
    }
    for (const HiddenButton& spec : kHiddenButtons) {
        CButtonST* button = AddPictureButton(spec.id, Rect{}, WS_CHILD);
        if (!button) return false;
        button->SetBitmaps(spec.hovered, spec.normal);
    }
    for (const HiddenBitmapButton& spec : kHiddenBitmapButtons) {
        auto button = std::make_unique<CBitmapButton>();
        if (!button->Create(this, Rect{}, WS_CHILD, spec.id)) return false;
        button->LoadBitmaps(spec.up, spec.down, spec.disabled);
        buttons_.push_back(std::move(button));
    }
    return true;
}

// Gives null for an id that has no button, so each caller tests the result.
Window* CNewDlgBar::ButtonOf(uint32_t id) const {
    for (const auto& button : buttons_)
        if (button->ControlId() == id) return button.get();
    return nullptr;
}

std::vector<uint32_t> CNewDlgBar::ButtonIds() const {
    std::vector<uint32_t> ids;
    for (const auto& button : buttons_) ids.push_back(button->ControlId());
    return ids;
}

void CNewDlgBar::ShowChartButtons(bool show) {
    // NOTE: the group's state is kept, not read from the window, which is
    // not visible while the frame itself is not on screen.
    if (m_bChartButtonsShown == show || !ButtonOf(kChartGroupButton)) return;
    m_bChartButtonsShown = show;
    for (uint32_t id : kChartButtons)
        if (Window* button = ButtonOf(id)) button->Show(show ? ShowCommand::Show : ShowCommand::Hide);
    Invalidate(true);
}

void CNewDlgBar::SelectSection(int index) {
    m_nSection = index;
    RepaintSection(index);
}

// An index outside the table skips the section's own button but still repaints the two shared
// buttons and the bar. Section 4 has id 0, which finds no button.
void CNewDlgBar::RepaintSection(int index) {
    if (index >= 0 && index < static_cast<int>(std::size(kSectionButtons))) {
        // The down picture is loaded for the up state too, so the button looks pressed once its
        // section is chosen.
        if (index == kOilSection)
            if (auto* oil = dynamic_cast<CBitmapButton*>(ButtonOf(kOilButton))) oil->LoadBitmaps(1126, 1126, 1127);
        if (Window* button = ButtonOf(kSectionButtons[index])) button->Invalidate(true);
    }
    for (uint32_t id : {kReturnButton, kFirstPageButton})
        if (Window* button = ButtonOf(id)) button->Invalidate(true);
    Invalidate(false);
}

bool CNewDlgBar::IsButtonEnabled(uint32_t id) const {
    if (id != kDrawingToolButton) return true;
    // Without a page source or a current page the drawing tool counts as enabled.
    const CChartNode* node = pageNode_ ? pageNode_() : nullptr;
    // The drawing tools wait on a TQ screen until it is zoomed.
    return !(node && node->m_nPageViewType == PageViewType::TQRoot && node->Root()->m_nZoom == 0);
}

void CNewDlgBar::UpdateButtonStates() {
    for (uint32_t id : kAlwaysEnabled)
        if (Window* button = ButtonOf(id)) SetEnabledState(*button, true);
    // The drawing tool is the one button here whose state depends on the page, so it is asked for
    // on each pass.
    if (Window* pen = ButtonOf(kDrawingToolButton)) SetEnabledState(*pen, IsButtonEnabled(kDrawingToolButton));
}

void CNewDlgBar::PlaceTradingPanelButton() {
    Window* button = ButtonOf(kTradingPanelButton);
    // A size message can arrive before the buttons are made, so a missing button is a normal case.
    if (!button || !frame_) return;
    const Rect current = button->WindowRect();
    // Measured from the frame's client edge, so the button keeps its distance from the right as
    // the window grows; its own size is kept.
    const int right = frame_->ClientRect().right - kTradingPanelRightMargin;
    button->Move(Rect::FromSize(right - current.Width(), kTradingPanelTop, current.Width(), current.Height()));
    button->Invalidate(false);
}

bool CNewDlgBar::OnEraseBackground(DeviceContext&) { return true; }

void CNewDlgBar::PaintBackdrop(DeviceContext& dc, Point origin) {
    // Shifts the bar's area into the painter's coordinates: for a button at 2, 4 it starts at -2,
    // -4, so the picture runs on unbroken under the button. The bar itself passes 0, 0.
    const Rect client = ClientRect().Normalized().Offset(-origin.x, -origin.y);
    dc.FillSolidRect(client, BackgroundColor());
    // Read from disk at each call. If the file cannot be loaded, the plain fill above remains as
    // the ground.
    if (std::optional<Bitmap> skin = Bitmap::LoadFile("IMAGE\\TQ\\toolbar_bk.bmp"))
        dc.StretchBlt(Rect::FromSize(client.left, client.top, client.Width(), skin->Height() * 2), *skin,
                      Rect{0, 0, skin->Width(), skin->Height()}, SRCCOPY);
}

void CNewDlgBar::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect().Normalized();
    PaintBackdrop(dc, Point{0, 0});
    // Drawn after the backdrop, which would cover them otherwise. A picture 20 high in a client 50
    // high starts at 15, and one that cannot be loaded is left out.
    for (const BarPicture& picture : kPictures)
        if (std::optional<Bitmap> image = LoadNumberedBitmap(picture.bitmap))
            dc.BitBlt(Pixels(picture.x), (client.Height() - image->Height()) / 2, image->Width(), image->Height(),
                      *image, 0, 0, SRCCOPY);
}

void CNewDlgBar::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    PlaceTradingPanelButton();
    // The backdrop is stretched to the bar's width, so a new size makes the whole picture stale.
    Invalidate(true);
}

bool CNewDlgBar::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (!frame_) return false;
    // The frame gets the same id and notification code as if the button were its own. The command
    // counts as handled whatever the frame answers; only a bar without a frame reports it as not
    // handled.
    frame_->SendMessage(WM_COMMAND, MakeWParam(id, notifyCode), 0);
    return true;
}
