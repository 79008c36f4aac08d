#include "app/NewDlgBar.h"

#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

namespace {

// The visible buttons of template 871 in dialog units, with their normal
// and pointed-at bitmaps.
struct BarButton {
    uint32_t id;
    int x, y, width, height;
    uint32_t hovered, normal;
};
constexpr BarButton kButtons[] = {
    {33657, 1, 2, 27, 24, 5165, 1165},  {1525, 28, 2, 26, 24, 5166, 1166},  {1512, 63, 2, 33, 12, 5167, 1167},
    {1526, 63, 14, 33, 12, 19111, 11600}, {1510, 112, 2, 31, 12, 5169, 1169}, {1447, 112, 14, 31, 12, 5170, 1170},
    {1449, 143, 2, 30, 12, 5172, 1172},  {1448, 143, 14, 30, 12, 5171, 1171}, {11004, 188, 2, 33, 24, 5175, 1175},
    {1515, 221, 2, 31, 12, 5176, 1176},  {1520, 221, 14, 31, 12, 5183, 1183}, {1517, 267, 2, 34, 12, 5178, 1178},
    {1505, 267, 14, 34, 12, 5179, 1179}, {1504, 301, 2, 31, 12, 5180, 1180},  {1518, 301, 14, 31, 12, 5181, 1181},
    {1506, 332, 2, 31, 12, 19114, 19113}, {1519, 332, 14, 31, 12, 19112, 1245},
    {CNewDlgBar::kTradingPanelButton, 654, 7, 16, 16, 5551, 5550},
};

// The pictures between the button groups.
struct BarPicture {
    int x;
    uint32_t bitmap;
};
constexpr BarPicture kPictures[] = {{54, 5168}, {102, 1168}, {178, 1174}, {257, 1177}};

// The template's font makes a dialog unit two pixels each way.
constexpr int Pixels(int dialogUnits) { return dialogUnits * 2; }

// The buttons of sections 0 to 8 (section 4 has no button of its own here).
constexpr uint32_t kSectionButtons[] = {1447, 1448, 1449, 11004, 0, 1503, 1504, 1505, 11003};

}  // namespace

bool CNewDlgBar::CreateBar(Window* frame) {
    frame_ = frame;
    SetBackgroundColor(Rgb(20, 22, 28));
    const int width = frame ? frame->ClientRect().Width() : Pixels(688);
    return Create(frame, Rect{0, 0, width, kBarHeight}, WS_CHILD | WS_VISIBLE, kTemplateId);
}

int CNewDlgBar::OnCreate() {
    for (const BarButton& spec : kButtons) {
        auto button = std::make_unique<CBitmapButton>();
        const Rect place = Rect::FromSize(Pixels(spec.x), Pixels(spec.y), Pixels(spec.width), Pixels(spec.height));
        if (!button->Create(this, place, WS_CHILD | WS_VISIBLE, spec.id)) return -1;
        // NOTE: the pointed-at picture is the pressed one here.
        button->LoadBitmaps(spec.normal, spec.hovered);
        buttons_.push_back(std::move(button));
    }
    PlaceTradingPanelButton();
    return 0;
}

CBitmapButton* CNewDlgBar::ButtonOf(uint32_t id) {
    for (const auto& button : buttons_)
        if (button->ControlId() == id) return button.get();
    return nullptr;
}

void CNewDlgBar::SelectSection(int index) {
    if (index >= 0 && index < static_cast<int>(std::size(kSectionButtons)))
        if (CBitmapButton* button = ButtonOf(kSectionButtons[index])) button->Invalidate(true);
    if (CBitmapButton* back = ButtonOf(33657)) back->Invalidate(true);
    Invalidate(false);
}

void CNewDlgBar::PlaceTradingPanelButton() {
    CBitmapButton* button = ButtonOf(kTradingPanelButton);
    if (!button || !frame_) return;
    const Rect current = button->WindowRect();
    const int right = frame_->ClientRect().right - kTradingPanelRightMargin;
    button->Move(Rect::FromSize(right - current.Width(), kTradingPanelTop, current.Width(), current.Height()));
    button->Invalidate(false);
}

bool CNewDlgBar::OnEraseBackground(DeviceContext&) { return true; }

void CNewDlgBar::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect().Normalized();
    dc.FillSolidRect(client, BackgroundColor());
    if (std::optional<Bitmap> skin = Bitmap::LoadFile("IMAGE\\TQ\\toolbar_bk.bmp"))
        dc.StretchBlt(Rect::FromSize(client.left, client.top, client.Width(), skin->Height() * 2), *skin,
                      Rect{0, 0, skin->Width(), skin->Height()}, SRCCOPY);
    for (const BarPicture& picture : kPictures)
        if (std::optional<Bitmap> image = LoadNumberedBitmap(picture.bitmap))
            dc.BitBlt(Pixels(picture.x), (client.Height() - image->Height()) / 2, image->Width(), image->Height(),
                      *image, 0, 0, SRCCOPY);
}

void CNewDlgBar::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    PlaceTradingPanelButton();
    Invalidate(true);
}

bool CNewDlgBar::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (!frame_) return false;
    frame_->SendMessage(WM_COMMAND, MakeWParam(id, notifyCode), 0);
    return true;
}
