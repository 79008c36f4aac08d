#pragma once
// The history client over a store with "AU" on "SHFE" (its clock Wednesday
// 2024-01-03 10:00), shown in the views a test names, with a history server
// peer as the only server; notices are counted by their wParam.
#include <map>
#include <string>
#include <vector>

#include "feed/CurrentViewOfCode.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/tests/ChartFixture.h"
#include "testing/HistoryServerPeer.h"

class HistoryClientFixture : public ChartFixture {
protected:
    void SetUp() override {
        ChartFixture::SetUp();
        ASSERT_TRUE(m_peer.Start());
        m_servers.Set({m_peer.Entry()});
        m_client.SetServerList(&m_servers);
        m_client.SetManageMemory(&store);
        m_client.SetViewOfCode(&m_views);
        m_client.SetReceiveTimeout(300);
        m_client.SetNoticePoster([this](int wParam, const std::string&) { m_notices[wParam] += 1; });
    }
    void ShowIn(std::vector<int> dataTypes) {
        VIEW_CODE view;
        view.code = "AU";
        view.dataTypes = std::move(dataTypes);
        view.view = this;
        view.window = 7;
        m_views.SetViewCodes({view});
    }

    CHistoryServerPeer m_peer;
    CHistoryServerList m_servers;
    CCurrentViewOfCode m_views;
    CToolOfNewHistoryServer m_client;
    std::map<int, int> m_notices;
};
