#pragma once
// The column header of the report lists: painted over by a skin strip
// stretched across it, white titles, each column with an image from the
// header's images or a drawn check box, a bitmap at its right edge and a
// divider. Sizing and the notifications stay the platform header's; a double
// click is taken as a second press.
#include <cstdint>
#include <string>

#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/OwnerDraw.h"

class CXHeaderCtrl : public platform::ui::HeaderCtrl {
public:
    static constexpr const char* kSkinPicture = ".\\IMAGE\\thead_bg_1x26.bmp";
    static constexpr platform::ui::ColorRef kCheckFrame = platform::ui::Rgb(51, 102, 153);
    static constexpr platform::ui::ColorRef kCheckMark = platform::ui::Rgb(51, 153, 51);
    static constexpr int kCheckBoxSize = 13;
    static constexpr int kCheckedImage = 2;

    CXHeaderCtrl();
    ~CXHeaderCtrl() override;

    int m_nFormat = -1;  // DT_ alignment for every column; -1 takes each column's own
    platform::ui::ColorRef m_rgbText = platform::ui::Rgb(255, 255, 255);
    bool m_bDividerLines = true;
    bool m_bDoubleBuffer = true;
    bool m_bStaticBorder = false;
    int m_nSpace = 6;
    platform::ui::Size m_sizeImage{0, 0};
    platform::ui::ColorRef m_rgbHighlight = 0;
    platform::ui::ColorRef m_rgb3DShadow = 0;
    platform::ui::ColorRef m_rgbFace = 0;

    // An owner-drawn column shows only the skin.
    virtual void DrawItem(platform::ui::DeviceContext& dc, const platform::ui::DrawItemInfo& item);
    // A column in its rectangle, the spacing already taken off both sides.
    virtual void DrawItem(platform::ui::DeviceContext& dc, platform::ui::Rect rect,
                          const platform::ui::HeaderItem& item);

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnLButtonDblClk(uint32_t flags, platform::ui::Point point) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

private:
    void ReadSystemColors();
    void Paint(platform::ui::DeviceContext& dc);
    // The width the image or check box took; 0 for none.
    int DrawImage(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                  const platform::ui::HeaderItem& item, bool right);
    void DrawCheckBox(platform::ui::DeviceContext& dc, const platform::ui::Rect& box, bool checked);
};
