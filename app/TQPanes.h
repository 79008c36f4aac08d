#pragma once
// The TQ screen's cells made above the pages: its code list, its web cell
// and its time-sharing cell shown alone; and the web pane's user id
// refreshed after a login.
#include <string>

class CMainFrame;
class CChildFrame;

// The TQ web cell's address: the community's client page for a guest or
// an account without a user id, else that page behind the login-status
// handler with the id; empty without a community host.
std::string TQWebAddress(const std::string& host, const std::string& userCentreId, bool guest);

// Sets the page views' makers of the TQ cells.
void LinkTQPanes(CMainFrame& frame);
void UnlinkTQPanes();

// When `frame`'s active view is a web pane and `panelAddress` holds "uid=",
// the pane goes to that address with the user id after "uid=". True when
// it navigated.
bool RefreshWebUserId(CChildFrame& frame, const std::string& panelAddress, const std::string& webUserId);
