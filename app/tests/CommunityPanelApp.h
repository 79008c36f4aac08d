#pragma once
// The community panel's terminal: the shipped files it reads, a page of a
// real-time chart of 00700 beside a time-sharing chart of 000001.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "DevaAppFixture.h"
#include "account/LoginState.h"
#include "app/MainFrame.h"
#include "pages/PageViewType.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/DrawViewInfo.h"
#include "pages/PageTemplate.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/ui/Messages.h"
#include "webpanels/NewRightView.h"

inline constexpr int kLiveSection = 15;

// A chart pane of `type` on `code` with the real-time page's two panes.
inline std::unique_ptr<CTree> ChartPane(int type, const char* code, int decimals) {
    auto node = std::make_unique<CTree>();
    node->m_nPageViewType = type;
    node->m_rcPane = {0, 0, 500, 700};
    std::strncpy(node->m_szCode, code, 6);
    node->m_nDecimal = decimals;
    auto info = std::make_unique<CDrawViewInfo>();
    info->m_strCode = code;
    info->m_nCycle = DATATYPE_DAY;
    // A saved page's chart carries its panes; the page lays them out again.
    info->m_aPane.clear();
    for (const auto& [id, top, bottom] : {std::tuple{INDICATOR_MA, 0, 300}, std::tuple{INDICATOR_VOL, 300, 400}}) {
        PANE pane{};
        pane.m_nFlag = 1;
        pane.m_nIndexId = id;
        pane.m_rcAlloc = {0, top, 500, bottom};
        info->m_aPane.push_back(pane);
    }
    node->SetDrawViewInfo(std::move(info));
    return node;
}

// The only page of `section`: a real-time page of 00700 beside a
// time-sharing page of 000001.
inline bool WriteChartPages(int section) {
    CTree root;
    root.m_nSplitType = 2;
    root.m_rcPane = {0, 0, 1000, 700};
    root.m_pFirstChild = ChartPane(PageViewType::RealTime, "00700", 3);
    root.m_pSecondChild = ChartPane(PageViewType::TimeSharing, "000001", 2);
    root.m_pFirstChild->m_pParent = root.m_pSecondChild->m_pParent = &root;
    root.m_pFirstChild->m_bActive = 1;
    // The real-time page takes three quarters, so that its chart has room beside its panel.
    root.m_pFirstChild->m_rcPane = {0, 0, 750, 700};
    root.m_pSecondChild->m_rcPane = {750, 0, 1000, 700};
    AssignNodeKeys(root);
    const std::optional<std::string> image = SavePageTemplate(root, {});
    return image && platform::WriteWholeFile("TPT\\CUSTOM_TPT\\PANEL.TPT", *image) &&
           platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class" + std::to_string(section + 1), "PANEL.TPT.C,");
}

// The live section on the page above, opened as a user with the module's
// right opens it. No control opens it: its only one, the dialog bar's 直播
// button, is hidden; the command is sent.
inline bool OpenLiveSection(CMainFrame& frame) {
    if (!WriteChartPages(kLiveSection)) return false;
    UserTypeFlag = 1;
    frame.SendMessage(platform::ui::WM_COMMAND, platform::ui::MakeWParam(11003, 0), 0);
    UserTypeFlag = 0;
    return frame.PageBook().ShownRoot() != nullptr;
}

class CommunityPanelApp : public DevaAppTest {
protected:
    void SetUp() override {
        DevaAppTest::SetUp();
        for (const char* file : {"TimeCodeType.ini", "NameShorterForm.txt"})
            std::filesystem::copy_file(ShippedInstallFolder() / file, install.Path() / file);
    }
    template <class Host>
    CNewRightView* PanelOf(CMainFrame& frame, CTree* node) {
        auto* host = dynamic_cast<Host*>(frame.PageBook().ShownFrame()->ViewOf(node));
        return host ? dynamic_cast<CNewRightView*>(host->SidePanel()) : nullptr;
    }
};
