/*
 * Opens one chart in a child window covering the client area and registers its view as the active
 * chart. Open creates the window, then the cell, then the registration, and the destructor
 * withdraws it. FollowClient resizes the window, and OnSize carries the new size on to the chart's
 * view.
 */
#include "app/StartChartStandIn.h"

#include "app/ChartPeriodCommands.h"
#include "app/MainFrame.h"
#include "chart/ChartCell.h"
#include "chart/ChartSettings.h"
#include "market/Records.h"
#include "platform/IniFile.h"

CStartChartChild::CStartChartChild(std::string code) : m_strCode(std::move(code)) {}

CStartChartChild::~CStartChartChild() {
    // The registered source holds a raw pointer to the cell, so it is withdrawn here, before the
    // members are destroyed. The flag keeps a window whose Open failed from clearing a source it
    // did not set.
    if (m_bActiveChart) SetActiveChartSource(nullptr);
}

bool CStartChartChild::Open(platform::ui::Window& client) {
    m_pClient = &client;
    // The chart paints by the frame's skin (its background, grid and labels).
    if (auto* frame = dynamic_cast<CMainFrame*>(client.Parent())) g_nSkinType = frame->m_nSkinType;
    if (!Create(&client, client.ClientRect(), platform::ui::WS_CHILD | platform::ui::WS_VISIBLE)) return false;
    SetText(m_strCode);
    m_pCell = std::make_unique<CChartCell>(m_strCode, DATATYPE_DAY);
    if (!m_pCell->Create(this, ClientRect())) return false;
    // The start chart stands for the current page's active view.
    SetActiveChartSource([cell = m_pCell.get()] { return cell->View(); });
    m_bActiveChart = true;
    return true;
}

void CStartChartChild::FollowClient() {
    if (m_pClient && Exists()) Move(m_pClient->ClientRect());
}

void CStartChartChild::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    // A size change can arrive while Open is still creating the window, before there is a cell.
    if (m_pCell && m_pCell->View()) m_pCell->View()->Move(ClientRect());
}

std::string StartChartCode() { return platform::ProfileGetString("setup.ini", "work", "StartCode", "00700"); }
