#pragma once
// The running terminal with the TQ codes 00700, 00005 and 00388 set up for
// the shipped page TQ, its web cell on an address nothing answers.
#include <gtest/gtest.h>

#include "HongKongScreenFixture.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/IniFile.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

class TQPageApp : public HongKongScreenApp {
protected:
    void SetUp() override {
        HongKongScreenApp::SetUp();
        platform::ProfileWriteString("setup.ini", "TQSTOCK", "StockCode", "00700,00005,00388,");
        platform::ProfileWriteString("server.ini", "WEB SITES", "Community", "127.0.0.1:1");
    }
    // The shown page's active cell.
    CTree* Active() { return SearchActive(frame->PageBook().ShownRoot()); }
    // The view of the shown page's cell of `type`; null when none shows it.
    platform::ui::Window* ViewOfType(int type) {
        CTree* found = nullptr;
        ForEachNode(frame->PageBook().ShownRoot(), [&](CTree& node) {
            if (node.IsLeaf() && node.m_nPageViewType == type) found = &node;
        });
        CChildFrame* page = frame->PageBook().ShownFrame();
        return found && page ? page->ViewOf(found) : nullptr;
    }
};

// A person's double click in the middle of the window: a click, then the
// second press and its release.
inline void DoubleClickAsPerson(platform::ui::Window& window) {
    using namespace platform::ui;
    const Point at{window.ClientRect().Width() / 2, window.ClientRect().Height() / 2};
    SendPointer(window, WM_LBUTTONDOWN, at);
    SendPointer(window, WM_LBUTTONUP, at);
    SendPointer(window, WM_LBUTTONDBLCLK, at);
    SendPointer(window, WM_LBUTTONUP, at);
    ProcessPendingEvents();
}
