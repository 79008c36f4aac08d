#pragma once
// The painter of the program's skin: a dark terminal look with one accent
// colour per skin type. Every image is drawn here from shapes and text.
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace skingen {

// 85 x 24 and the like: a rounded blue button with white lettering.
QImage PushButton(int width, int height, const QString& label, bool pressed);
// The same button greyed: its disabled look.
QImage DimmedPushButton(int width, int height, const QString& label);
// A close button's face: a dark cross on the light panel, white on red pressed.
QImage CloseButtonFace(int width, int height, bool pressed);
// The alert list's body: a blue band behind its buttons over a light panel.
QImage AlertListBody(int width, int height);
// The alert set-up dialog's body: the light panel under the list's colours,
// ruled off above its buttons.
QImage AlertSetupBody(int width, int height, int buttonsTop);
// A tab or choice button of the community panel: dark red when chosen.
QImage CommunityButton(int width, int height, const QString& label, bool selected);
// A button of the top button bar: dark face, accent when pointed at.
QImage BarButton(int width, int height, const QString& label, bool hovered);
// A strip of 20 x 20 tool-bar images on the mask colour, one per label.
QImage ToolStrip(const QStringList& labels, const QColor& accent, bool disabled);
// A thin vertical divider between button groups.
QImage Divider(int height);
// The scroll bars' skin: 9 cells of 10 x 10 across; normal, hovered and pressed down.
QImage ScrollBarSkin();
QImage DialogBottomBar();
// The caption band of the trading panel's windows.
QImage PanelCaption();
QImage MessageBody();
QImage ExitBody();
// The communication settings sheet's body behind its tabs.
QImage SheetBody();
// The indicator parameter pages' body: mid-dark, so that both the pages that
// write their texts white and those that keep them black can be read.
QImage PageBody();
// The About box's body with the product's mark; a light panel for the small
// settings dialogs; the blue band across their top; the order-start notice.
QImage AboutBody();
QImage LightPanel(int width, int height);
QImage TitleBand(int width, int height);
// A light band that fades into a white dialog body, and a band of colours
// across the head of a dialog.
QImage FadingBand(int width, int height);
QImage ColourfulBand(int width, int height);
// The strip behind a row of small buttons, and a dialog's taller bottom bar.
QImage ToolRowBand(int width, int height);
QImage TallBottomBar(int height);
// The band with its name in white.
QImage TitledBand(int width, int height, const QString& label);
// One to three gold stars on a row's colour: an event's weight.
QImage WeightStars(int count, const QColor& row);
// A 16 x 16 page of a wall calendar: a red top over a grid of days.
QImage CalendarIcon();
// A 16 x 16 sheet with a folded corner on white: a shipped page (blue sheet)
// or one the user saved (green sheet with a pen stroke).
QImage PageIcon(bool user);
// A tab of the parameter sheet's strip: the chosen one light with a teal
// top line, the others dark.
QImage SheetTab(bool selected);
// A spin button's face with its arrow, up or down, raised or pressed.
QImage SpinArrow(int width, int height, bool up, bool pressed);
// The chart's maximise button, 20 x 20, in a skin's accent: "max" (one
// window), "restore" (two overlapping) or "invalid" (one window, greyed).
QImage MaxButtonFace(int skinType, const QString& state);
// The skinned combo box's face pieces: the left end, the middle and the
// right end with the drop arrow.
QImage ComboFacePiece(int width, int height, bool arrow);
// An edge of the combo's drop list, stretched along it.
QImage ComboListEdge(int width, int height);
// The live-trade list's row buttons, 16 x 13: the trader's trades on the
// chart (a line with two marks) or the trader's page (a sheet of lines).
QImage TradeRowButton(bool detail);
// The report lists' header strip, stretched under white titles.
QImage HeaderStrip(int width, int height);
QImage OrderNotice();
QImage Workspace();
QImage ButtonBarSkin();
// The TQ code list's picture under its tiles: a square of modules over a caption.
QImage TQCodePicture();
// The connection pane: bars of signal by state ("close", "connecting",
// "percent") or the animation frame 1 to 5.
QImage ConnectionImage(const QString& state, int frame);

// The login dialog: its 800 x 532 face (the 533 x 266 unit template laid
// out at 1.5 x 2 pixels a unit), its wide buttons (primary = the confirm
// button's blue) and its small close cross.
QImage LoginFace();
QImage LoginButton(int width, int height, const QString& label, bool primary, bool pressed);
QImage LoginClose(int width, int height, bool pressed);
// The login's progress bar: its empty track and its fill.
QImage ProgressTrack(int width, int height);
QImage ProgressFill(int width, int height);
// The login's busy animation, 54 x 50 (its control's place): a ring of
// dots with one bright dot going round, frame 0 to frames - 1.
QImage LoginBusyFrame(int frame, int frames);
// The colours the busy animation is drawn in, for its GIF palette.
std::vector<QColor> LoginBusyPalette();

// The provider's logo of the title box, 200 x 80: a rising chart line and the name.
QImage ProviderLogo();
// The window icon, 32 x 32: a white rising line on a blue tile.
QImage FrameIcon();
// The drawing cursor (a cross) and the vertex cursor (a square with arrows), 32 x 32.
QImage DrawingCursor();
QImage VertexCursor();

// The registration (420 x 472) and password-reset (420 x 332) faces: field
// labels and the hints the hidden edit boxes let show through.
QImage RegisterFace();
QImage FindPwdFace();
// A 300 x 220 notice: a round mark, a headline and a line under it.
QImage NoticeFace(const QString& headline, const QString& line, bool good);
// The send-code button: ready, pressed, ready again, or busy (its left 20
// pixels left free for the seconds).
QImage CodeButton(int width, int height, const QString& label, bool pressed, bool busy);

// A check list's 14 x 14 square, ticked or empty.
QImage CheckSquare(bool checked);
// A small push button whose label is sized to fit its width.
QImage SmallButton(int width, int height, const QString& label, bool pressed);

// The accent of a skin type (0 to 8).
QColor SkinAccent(int skinType);

}  // namespace skingen
