// The login's code files through the running terminal against a code-file
// server that lies: the files the person keeps stay, the terminal starts
// with its lists and charts, and the person is told once.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "GuestTerminalFixture.h"
#include "common/controls/DlgWarn1.h"
#include "lists/MyStockView.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/ui/ModalAnswer.h"

using namespace platform::ui;

namespace {

using CodeFileDownloadAppTest = GuestTerminalTest;

// Before, each of these bodies replaced the kept file: the terminal started
// with an empty code book, empty lists and charts, and no word.
TEST_F(CodeFileDownloadAppTest, LyingCodeFileDownloadsLeaveTheKeptFilesAndThePersonIsToldOnce) {
    struct Damaged {
        const char* served;
        const char* kept;
        std::string body;
    };
    const Damaged files[] = {
        {"codebook.dat", "CODE/CODEBOOK.DAT", "<html><body><h1>503 Service Unavailable</h1></body></html>\r\n"},
        {"news.dat", "newstype.dat", std::string(4096, '\0')},
        {"DST.TXT", "CODE/DST.TXT", std::string(600 * 1024, 'x')},
    };
    std::vector<std::optional<std::string>> kept;
    for (const Damaged& file : files) kept.push_back(platform::ReadWholeFile(file.kept));
    std::vector<std::string> notices;
    ScopedModalAnswer answer([&](Window& window) {
        if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) notices.push_back(box->m_strMessage);
        return IDOK;
    });
    peers = StartPeers({"HKEX", "SHSE"});
    for (const Damaged& file : files) peers->CodeFiles().SetBody(file.served, file.body);
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    app = std::make_unique<CDevaApp>();
    ASSERT_TRUE(app->InitInstance("deva")) << TodaysLog();
    frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);

    for (size_t i = 0; i < std::size(files); ++i) {
        ASSERT_TRUE(kept[i].has_value()) << files[i].kept;
        EXPECT_EQ(platform::ReadWholeFile(files[i].kept), kept[i]) << files[i].kept;
    }
    EXPECT_GE(TheStore().FindCode("00700"), 0) << "the code book loaded";
    const CTree* list = frame->PageBook().ShownRoot()->m_pSecondChild.get();
    auto* grid = dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(list));
    ASSERT_NE(grid, nullptr);
    ASSERT_FALSE(grid->Rows().empty());
    EXPECT_NE(grid->Rows().front()->m_pInfo, nullptr) << "the start page's list knows its codes";
    EXPECT_EQ(std::count(notices.begin(), notices.end(),
                         "下载的codebook.dat、newstype.dat、DST.TXT不完整或格式不对，已保留原文件。"),
              1);
}

}  // namespace
