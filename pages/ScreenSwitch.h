#pragma once
// Moving a page between the screens of one instrument: the trade-detail
// page, the real-time, tick and time-sharing pages, the intraday chart, the
// history chart and the quote list. A switch edits the switching node and
// the root's zoom, then the page is built anew from its root; the old frame
// goes before any node changes, so none of its views sees a released series.
#include <cstdint>
#include <string>

class CTree;

// The page shows only its active pane: one level, then a second on the
// root's first child.
void ZoomIn(CTree& root);
// One level back: the second level falls back to the first.
void ZoomOut(CTree& root);

// Moves the page of `node` to the screen of page view type `target` (a type
// whose row is a screen), from the screen of page view type `fromType`.
// False, with nothing changed, when the target is no screen, the node's
// instrument is unknown or no open page has the node's root.
bool SwitchScreen(CTree& node, int target, int fromType);
// Moves the page of a quote list's node to the screen of a screen command
// (32888, 32927, 33722-33725, 33663, 33670, 32941, 32963, 32964) for `code`.
bool SwitchQuoteListScreen(CTree& node, uint32_t command, const std::string& code);
// The whole page again, zoom cleared.
bool RestorePage(CTree& node);
// The node's pane alone fills its page; false when the page cannot be rebuilt.
bool ZoomPane(CTree& node);
