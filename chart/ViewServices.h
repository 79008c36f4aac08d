#pragma once
// What the page views ask of the layers above them (page frame, history,
// main frame): the hooks the application fills at start-up, and the small
// helpers every page view shares. Kept apart from the chart's window so
// that a view or a frame file that needs only these does not pull in the
// chart.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chart/ChartKind.h"
#include "chart/PageHost.h"
#include "chart/ShortcutAction.h"
#include "indicators/PageSlotColor.h"
#include "platform/ui/Messages.h"

namespace platform::ui {
class Window;
struct Message;
}  // namespace platform::ui

class CChartNode;
class CDrawGraphView;
class CViewOfCode;

// The page frame's windows that show one bar of a chart.
struct ChartBarWindows {
    platform::ui::Window* tip = nullptr;
    platform::ui::Window* values = nullptr;
};

// What the chart asks of the layers above it (page frame, history, main
// frame). The application fills the hooks it has; an empty hook does nothing.
struct ChartServices {
    // The page that holds the views; null while no page book stands.
    PageHost* pageHost = nullptr;
    // The node's view queued as a waiter for the history of its code and cycle.
    std::function<void(CChartNode& node, ChartKind kind, CDrawGraphView& view)> queueDownload;
    // A composite pane's view queued as a waiter for a code and data type.
    std::function<void(const std::string& code, int datatype, const void* view)> queuePaneDownload;
    std::function<void(const std::string& code, int datatype, const void* view)> removePaneWaiter;
    // The view taken off the waiters of the queued request of a code and cycle.
    std::function<void(const std::string& code, int cycle, CDrawGraphView& view)> removeDownloadWaiter;
    // Asks the history server for the view's series (mode 0: the cycle shown).
    std::function<void(CDrawGraphView& view, int mode)> requestHistory;
    // The first history server moved to the end of the list.
    std::function<void()> rotateHistoryServers;
    // Queues the history the node's chart needs when it is bound.
    std::function<void(CDrawGraphView& view)> requestInitialHistory;
    // The code list of the real-time page that holds the chart, or null.
    std::function<CViewOfCode*(const CDrawGraphView& view)> realTimePageCodes;
    // The user-action trail.
    std::function<void(const std::string& text)> writePaceLog;
    // Subscribes the codes of one node, or of the whole page of a root node.
    std::function<void(const CChartNode& node)> collectViewCodes;
    std::function<void(const CChartNode& root)> collectPageCodes;
    // True while the main frame cycles through the pages by itself.
    std::function<bool()> isAutoCycling;
    // The main frame's bar loses its hot item; every mouse move starts so.
    std::function<void()> clearBarHot;
    // The keyboard wizard shown at the frame's corner with the typed character in it.
    std::function<void(char character)> openKeyboardWizard;
    // The quick alert of an instrument: its dialog, then the alert list.
    std::function<void(const std::string& code)> quickAlert;
    // Every chart recomputes and recomposes (a new bar-price style).
    std::function<void()> redrawChartViews;
    // The node's cell becomes `screen` for its instrument; false, nothing
    // changed, when it cannot.
    std::function<bool(CChartNode& node, ChartScreen screen)> switchScreen;
    // The shortcut set the user chose (2 or 3; another value takes no key).
    std::function<int()> shortcutSet;
    // The action of shortcut set `set` (2 or 3; another runs nothing) run on
    // `view`: its pass-on result, 0 when the key is consumed.
    std::function<int(int set, ShortcutAction action, platform::ui::Window& view)> shortcutAction;
    // The frame's menu bar brought back by its toggle message while it is hidden.
    std::function<void()> showMenuBar;
    // The data tip and the indicator-value window of the page frame that
    // holds the view; null where there is none.
    std::function<ChartBarWindows(const CDrawGraphView& view)> barWindows;
    // The program's alert list shown.
    std::function<void()> showAlertList;
    // An entry (a code blank-padded to six characters and ',') added to the
    // self-select list of setup.ini.
    std::function<void(const std::string& entry)> addToSelfSelect;
    // The name of the page on screen, and its back command.
    std::function<std::string()> currentPageName;
    std::function<void()> pageBack;
    // The news strip of a chart made while the frame is in the live-trading
    // mode, as a hidden child of `chart`; null in every other mode.
    std::function<std::unique_ptr<platform::ui::Window>(platform::ui::Window& chart)> makeNewsStrip;
};
ChartServices& TheChartServices();
// Writes `text` to the pace log when the frame set one; a null text writes nothing.
void WritePaceTrail(const char* text);
// What the page views ask of those services: whether the pages cycle by
// themselves, and the shortcut set in force (2 until the frame tells).
bool AutoCycling();
int ShortcutSet();

// The code a WM_CHANGE_CODE carries: borrowed text, a posted block (freed
// with the message) or a sent text.
const char* ChangeCodeText(const platform::ui::Message* message, platform::ui::WParam wParam,
                           platform::ui::LParam lParam);

// A typed character that opens the keyboard wizard in a page view: none of
// Enter, Esc and the view's own `keptCharacters`, typed without Ctrl.
// NOTE: control characters (backspace, tab) open nothing: the wizard's box
// could not show them.
bool StartsKeyboardWizard(uint32_t character, std::string_view keptCharacters);

// Another page is shown: the chart in training closes its dialog.
void CloseTrainingPopup();
