#pragma once
// The support/resistance view's colours: fixed for the skins that have
// their own, the colour scheme's otherwise.
#include "platform/ui/Color.h"

struct SupportPalette {
    platform::ui::ColorRef titleBand, resistanceTitle, evenRow, oddRow, resistancePrice, resistanceText, supportTitle,
        supportPrice, supportText, activePane;
};

// The scheme's nine colours, as the last scheme wrote them into the list
// palette (and the active-pane marker).
SupportPalette SupportColours();
// The colours a view paints with under `skin`.
SupportPalette SupportPaletteFor(int skin);
