#pragma once
// The drawing-tool palette's pictures: a small glyph per tool, the line
// styles, the arrows the arrow tools place and the palette's background.
#include <QImage>
#include <QString>

namespace skingen {

// A tool button's picture (normal or selected) of a glyph name.
QImage DrawToolButton(const QString& glyph, bool selected);
// One line style's sample: 0 solid 1 px, 1 solid 2 px, 2 solid 3 px, 3 dotted, 4 dashed.
QImage LineStyleIcon(int style);
QImage ArrowIcon(bool up);
// The chart's averages signals: a red circle with an up arrow, a green one
// with a down arrow, on black.
QImage SignalIcon(bool up);
QImage DrawToolBackground(int width, int height);

}  // namespace skingen
