#pragma once
// The skinned drop-down combo box of the dialogs: its face is three pictures
// of IMAGE\newcom (the left end, the stretched middle, the right end with the
// arrow) with a text field that shows the focus in its colours; its drop list
// is white, framed by four more pictures.
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Font.h"

class CBitComboBox : public platform::ui::ComboBox {
public:
    static constexpr platform::ui::ColorRef kFocusBack = platform::ui::Rgb(115, 138, 174);
    static constexpr platform::ui::ColorRef kFocusText = platform::ui::Rgb(255, 255, 255);
    static constexpr platform::ui::ColorRef kNormalBack = platform::ui::Rgb(255, 255, 255);
    static constexpr platform::ui::ColorRef kNormalText = platform::ui::Rgb(0, 0, 0);
    static constexpr const char* kLeftPicture = "IMAGE\\newcom\\left.bmp";
    static constexpr const char* kCenterPicture = "IMAGE\\newcom\\center.bmp";
    static constexpr const char* kRightPicture = "IMAGE\\newcom\\right.bmp";
    static constexpr const char* kListLeftPicture = "IMAGE\\newcom\\list_left.bmp";
    static constexpr const char* kListRightPicture = "IMAGE\\newcom\\list_right.bmp";
    static constexpr const char* kListTopPicture = "IMAGE\\newcom\\list_top.bmp";
    static constexpr const char* kListBottomPicture = "IMAGE\\newcom\\list_bot.bmp";

    CBitComboBox();

    // One item of the open drop list of an owner-drawn combo; -1 draws nothing.
    void DrawItem(platform::ui::DeviceContext& dc, const platform::ui::DrawItemInfo& item);

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    bool OnPaintDropList(platform::ui::DeviceContext& dc, const platform::ui::Rect& client,
                         const std::vector<platform::ui::DrawItemInfo>& items) override;

private:
    void DrawListBorders(platform::ui::DeviceContext& dc, const platform::ui::Rect& area, bool top,
                         bool bottom) const;

    platform::ui::Font m_Font;
};
