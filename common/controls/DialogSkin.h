#pragma once
// The skinned dialogs' backgrounds: pictures of IMAGE\DlgBkg stretched into
// parts of the client area, read at every paint.
#include <string_view>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Geometry.h"

inline constexpr int kDialogBottomBarHeight = 38;

// Stretches the picture into `place`; false (nothing drawn) when it does not load.
bool StretchSkinImage(platform::ui::DeviceContext& dc, std::string_view programPath, const platform::ui::Rect& place);

// The client area less its bottom bar, and the bar itself.
platform::ui::Rect SkinBodyRect(const platform::ui::Rect& client);
platform::ui::Rect SkinBottomBarRect(const platform::ui::Rect& client);

// The small settings dialogs' look: the bottom bar stretched over the last
// 38 pixels and, only when that picture loaded, the title band over
// (3, 3, width - 6, 23).
void PaintBottomBarAndTitleBand(platform::ui::DeviceContext& dc, const platform::ui::Rect& client);
