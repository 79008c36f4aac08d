#pragma once
// Puts back what drawing code selected into a device context, on every way
// out: the pen, brush, font, text colour, background mode and raster
// operation it found.
#include "platform/ui/DeviceContext.h"

namespace platform::ui {

class DrawStateSaver {
public:
    explicit DrawStateSaver(DeviceContext& dc);
    ~DrawStateSaver();
    DrawStateSaver(const DrawStateSaver&) = delete;
    DrawStateSaver& operator=(const DrawStateSaver&) = delete;

private:
    DeviceContext& dc_;
    Pen pen_;
    Brush brush_;
    Font font_;
    ColorRef textColor_;
    int backgroundMode_;
    int rop2_;
};

}  // namespace platform::ui
