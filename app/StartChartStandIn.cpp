#include "app/StartChartStandIn.h"

#include "chart/ChartCell.h"
#include "market/Records.h"
#include "platform/IniFile.h"

CStartChartChild::CStartChartChild(std::string code) : m_strCode(std::move(code)) {}

CStartChartChild::~CStartChartChild() = default;

bool CStartChartChild::Open(platform::ui::Window& client) {
    m_pClient = &client;
    if (!Create(&client, client.ClientRect(), platform::ui::WS_CHILD | platform::ui::WS_VISIBLE)) return false;
    SetText(m_strCode);
    m_pCell = std::make_unique<CChartCell>(m_strCode, DATATYPE_DAY);
    return m_pCell->Create(this, ClientRect());
}

void CStartChartChild::FollowClient() {
    if (m_pClient && Exists()) Move(m_pClient->ClientRect());
}

void CStartChartChild::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    if (m_pCell && m_pCell->View()) m_pCell->View()->Move(ClientRect());
}

std::string StartChartCode() { return platform::ProfileGetString("setup.ini", "work", "StartCode", "00700"); }
