#pragma once
// Where the main window's codes go: a chosen code to the shown page's panes
// (the linked panes through the shared code buffer), the keyboard wizard's
// result to the active pane, the shown page's codes with the tickers' and
// the watched ones to the agent's subscription, a chart's history requests,
// and a code's arrived history to the windows that show it. What it needs
// of the window around it comes through CodeRouterHost; the pages are the
// page book's.
#include <cstdint>
#include <string>
#include <vector>

#include "app/FeedSession.h"
#include "market/CodeBookRecords.h"
#include "platform/ui/Messages.h"

class CCurrentViewOfCode;
class CChartNode;
class CDrawGraphView;
class CPageBook;
class CTree;
class CTreeList;
struct VIEW_CODE;
struct tagALL_CODE_INFO;
struct tagWIZARD_ITEM;

// What the code router asks of the window that holds it. The main frame
// implements it; the router never reaches the frame's other parts.
class CFeedSession;
class CMarqueeTickers;

class CodeRouterHost {
public:
    virtual ~CodeRouterHost() = default;

    // The tabs the page strip shows.
    virtual int PageTabCount() const = 0;
};

class CCodeRouter {
public:
    // The router subscribes through `feed`, the tickers' instruments with every page.
    CCodeRouter(CodeRouterHost& host, CPageBook& pages, CFeedSession& feed, const CMarqueeTickers& tickers)
        : m_Host(host), m_Pages(pages), m_Feed(feed), m_Tickers(tickers) {}
    CCodeRouter(const CCodeRouter&) = delete;
    CCodeRouter& operator=(const CCodeRouter&) = delete;

    // A code chosen (the code entry box, the wizard) shown on the current
    // page: its active pane takes it, and on a linked page every pane.
    void AddStock(const std::string& code);
    // The linked panes of the shown page take the code; off a linked page,
    // the active chart reloads when it shows it.
    void IsCooperate(const std::string& code);
    // Arrived history of a linked shown page's code: every pane of that page
    // takes it, the other pages none. False when the shown page is not linked.
    bool SendToLinkedPage(const std::string& code);
    platform::ui::LResult OnKeyboardWizardResult(const tagWIZARD_ITEM* item);

    // The subscription of what the shown page shows, besides the tickers
    // and the watched codes.
    int CollectActivePageCodes();
    int CollectPageCodes(CTreeList& page);
    int CollectViewCodes(CTree& node);
    void CollectTreeCodes(CTree* node, int rootFlag, std::vector<VIEW_CODE>& collected);
    static void AddToViewMap(std::vector<VIEW_CODE>& collected, const VIEW_CODE& entry);
    int ResubscribeCodes();
    platform::ui::LResult OnReSendNewTikCode(platform::ui::WParam wParam, platform::ui::LParam lParam);
    // The chart's page-side hooks: a node's or a page root's codes.
    void CollectNodeCodes(const CChartNode& node);
    void CollectRootCodes(const CChartNode& root);
    // The chart's history requests: its needs registered, then a
    // resubscription (mode 0) or one code's older history (1) or refresh (2).
    void RequestChartHistory(CDrawGraphView& view, int mode);
    // Only while connected and logged in: the one code becomes the shown set
    // and the history client queues its jobs (mode 1 older, 2 refresh).
    int RequestCodeHistory(const VIEW_CODE& entry, int mode);

    // Codes subscribed without a view (the alerts').
    void AddWatchedCode(const std::string& code);
    void AddWatchedCodesTo(CCurrentViewOfCode& codes) const;

    // The windows of the shown page that take a code's arrived history.
    std::vector<FeedShownChart> ShownPageCharts() const;

private:
    // The code, cut to its field, sent by reference to every window of the shown page.
    void SendToShownPage(std::string_view code);
    int SendPageCodes(const std::vector<VIEW_CODE>& collected);
    // The watched and the tickers' codes join the shown set.
    void AddStandingCodes();

    CodeRouterHost& m_Host;  // Not owned: the frame that holds the router.
    CPageBook& m_Pages;      // Not owned: the frame's page book, which outlives the router.
    CFeedSession& m_Feed;    // Not owned: the frame's, made after the router.
    const CMarqueeTickers& m_Tickers;  // Not owned: the frame's, made after the router.
    // Linked pages receive the code by reference to this buffer.
    char m_szSharedCode[kCodeFieldSize] = {};
    std::vector<std::string> m_WatchedCodes;
};
