/*
 * Builds a page tree in memory, saves it as a template file, lists that file in setup.ini and then
 * has the frame's page book open it by name. The file and the ini entry must be written before the
 * tabs are opened. A failed assert returns only from this helper, so a caller that must stop then
 * has to check for the failure itself.
 */
#pragma once
// A one-pane page of a quote list of three demo codes, made the start
// section's only page and shown; `adjust` changes the pane's node first.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "pages/PageViewType.h"
#include "pages/PageTemplate.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

inline void OpenGridPage(CMainFrame& frame, int viewType = PageViewType::QuoteList,
                         std::vector<std::string> codes = {"00700", "000001", "000300"},
                         const std::function<void(CTree&)>& adjust = {}) {
    auto root = std::make_unique<CTree>();
    root->m_nPageViewType = viewType;
    root->m_rcPane = {0, 0, 1000, 700};
    root->m_CodeList = std::move(codes);
    root->m_TitleList = {"代码", "商品名称", "最新价", "涨跌"};
    root->m_nTitleWidth.fill(120);
    root->m_lfFont.height = -14;
    root->m_bActive = 1;
    // Runs before the keys are assigned and the tree is saved, so its changes take part in both.
    if (adjust) adjust(*root);
    AssignNodeKeys(*root);
    const std::optional<std::string> image = SavePageTemplate(*root, {});
    ASSERT_TRUE(image);
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\CUSTOM_TPT\\GRID.TPT", *image));
    ASSERT_TRUE(platform::ProfileWriteString("setup.ini", "TPT_CLASS",
                                             "Class" + std::to_string(CMainFrame::kStartSection + 1), "GRID.TPT.C,"));
    ASSERT_TRUE(frame.PageBook().CloseSectionPages(frame.PageBook().Section()));
    frame.PageBook().OpenPageTabs(CMainFrame::kStartSection, "GRID.TPT");
}
