#pragma once
// The web sites the terminal's pages come from, for tests and the demo
// provider, all on one local HTTP peer: the partner news site's calendar
// page, the community's login-status handler and section pages, the
// education site's quant page, the customer-service page, the pages of the
// web-page list, and the partner's data service (calendar list, value
// history and support/resistance levels, one line of UTF-8 JSON each).
// Pages are GBK HTML; a page of the community offers the terminal's
// registration and login calls.
#include <string>
#include <vector>

#include "testing/HttpPeer.h"

class CWebSitesPeer {
public:
    // The web-page list's names (menu.ini [HTML LIST]), in order.
    static const std::vector<std::string>& PageListNames();

    CWebSitesPeer();
    bool Start();
    // "127.0.0.1:port", the host every site here answers on.
    std::string Host() const;
    std::string BaseUrl() const { return m_Http.BaseUrl(); }
    std::vector<HttpPeerRequest> Requests() const { return m_Http.Requests(); }
    // Writes the sites' hosts into server.ini [WEB SITES] and the web-page
    // list into menu.ini [HTML LIST] of the install folder.
    void WriteSettings(const std::string& serverIni, const std::string& menuIni) const;

private:
    HttpPeerResponse Answer(const HttpPeerRequest& request) const;
    CHttpPeer m_Http;
};
