#pragma once
// The base of the program's property pages: every page paints the skin
// image "IMAGE\newtab\p_page_bg.bmp" stretched over its client area, read
// from its file at each paint; without it the page background stays as it was.
#include "platform/ui/PropertySheet.h"

class cdxCSizingPropPage : public platform::ui::PropertyPage {
public:
    using PropertyPage::PropertyPage;
    static void PaintBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& client);

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    // Answered as done: the page is painted once, by OnPaint.
    bool OnEraseBackground(platform::ui::DeviceContext&) override { return true; }
};
