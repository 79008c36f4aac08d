// The column-title dialog and the title picker, run modally and answered by
// the test: which titles each list holds after the user's steps, what is
// refused, and the .tit files saved and loaded.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lists/StockDlg.h"
#include "lists/MyTitleChange.h"
#include "lists/tests/ModalRun.h"
#include "market/QuoteFieldTitles.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;
using Titles = std::vector<std::string>;

namespace {

// Copies the rows out in display order, so a test can keep them and compare after the dialog has
// closed.
Titles Texts(ListBox& list) {
    Titles texts;
    for (int i = 0; i < list.GetCount(); ++i) texts.push_back(list.GetText(i));
    return texts;
}

// Each test gets a fresh fixture, so `prompts` starts empty. Only tests that run several dialogs
// and expect separate messages have to clear it between runs.
class TitleDialogs : public ::testing::Test, public ModalRun {
protected:
    void SetUp() override { EnsureTestApplication(); }
    // The file dialogs answer with `path` (none: cancelled).
    void AnswerFilesWith(std::optional<std::string> path) {
        // `emplace` destroys the answer already held before building the new one, so a test may
        // call this repeatedly. `path` is captured by value because the callback outlives this
        // call. The expectations run for loading and saving alike.
        files.emplace([path](const FileDialogRequest& request) {
            EXPECT_EQ(request.defaultSuffix, "tit");
            EXPECT_EQ(request.pattern, "*.tit");
            return path;
        });
    }

    // Declared before `files`, so it is destroyed after it: members go in reverse order of
    // declaration.
    platform::ScopedInstallFolder folder;
    std::optional<ScopedFileDialogAnswer> files;
};

}  // namespace

// The chosen list goes 时间, 最新价 → 时间, 最新价, 开仓 (add appends) → 最新价, 开仓 (remove) → 开仓, 最新价 (move
// down).
TEST_F(TitleDialogs, TitlesMoveBetweenTheListsAndTheChosenOrderIsReturned) {
    CStockDlg dialog;
    dialog.m_nTitleType = TITLE_SET_TICK_LIST;
    dialog.m_listTitle = {"时间", "最新价"};
    Titles availableAtStart;
    ASSERT_EQ(RunModal<CStockDlg>(dialog,
                             [&](CStockDlg& d) {
                                 availableAtStart = Texts(d.Available());
                                 d.Available().SetCurSel(1);  // 开仓
                                 d.OnAdd();
                                 d.Chosen().SetCurSel(0);  // 时间
                                 d.OnRemove();
                                 d.Chosen().SetCurSel(0);  // 最新价
                                 d.OnMoveDown();
                                 // Adding without a selection is silent, as the empty `prompts`
                                 // below shows; moving without one does prompt.
                                 d.Available().SetCurSel(-1);
                                 d.OnAdd();  // nothing selected: nothing
                             }),
              IDOK);
    EXPECT_EQ(availableAtStart, (Titles{"成交量", "开仓", "持仓", "平仓", "开平仓", "成交金额"}));
    EXPECT_EQ(dialog.m_listTitle, (Titles{"开仓", "最新价"}));
    EXPECT_TRUE(prompts.empty());
}

// 涨跌 is a prefix of 涨跌幅, so the two must be told apart by whole-title comparison, both when the
// dialog filters out chosen titles and when the test looks one up.
TEST_F(TitleDialogs, AChangeTitleStaysOfferedBesideItsPercentAndAllMovesAtOnce) {
    CStockDlg dialog;
    dialog.m_listTitle = {"涨跌幅"};
    Titles afterAll;
    Titles availableAfterClear;
    RunModal<CStockDlg>(dialog, [&](CStockDlg& d) {
        const int change = d.Available().FindStringExact("涨跌");
        // A failed ASSERT leaves only this lambda; the checks after `RunModal` still run.
        ASSERT_GE(change, 0) << "涨跌 is offered while 涨跌幅 is chosen";
        d.Available().SetCurSel(change);
        d.OnAdd();
        // `m_listTitle` follows each step while the dialog is open, not just on OK.
        EXPECT_EQ(d.m_listTitle, (Titles{"涨跌幅", "涨跌"}));
        d.OnAddAll();
        afterAll = Texts(d.Available());
        // The two titles already chosen plus the 68 still offered make 70, so nothing is added
        // twice.
        EXPECT_EQ(d.m_listTitle.size(), 70u);
        d.OnRemoveAll();
        availableAfterClear = Texts(d.Available());
        // OK refuses an empty list, so one title is put back; row 0 is 涨跌幅, the first of the
        // cleared ones.
        d.Available().SetCurSel(0);
        d.OnAdd();
    });
    EXPECT_TRUE(afterAll.empty());
    ASSERT_EQ(availableAfterClear.size(), 70u);
    EXPECT_EQ(availableAfterClear.front(), "涨跌幅") << "cleared titles join in the chosen order, not table order";
    EXPECT_EQ(dialog.m_listTitle, (Titles{"涨跌幅"}));
}

TEST_F(TitleDialogs, MovesAreRefusedWithoutASelectionAndStopAtTheEnds) {
    CStockDlg dialog;
    dialog.m_listTitle = {"代码", "商品名称", "最新价"};
    RunModal<CStockDlg>(dialog, [&](CStockDlg& d) {
        // Nothing is selected yet, so this call gives the single prompt expected at the end. The
        // later moves past either end are ignored without a message.
        d.OnMoveUp();
        d.Chosen().SetCurSel(2);
        d.OnMoveDown();
        EXPECT_EQ(d.m_listTitle, (Titles{"代码", "商品名称", "最新价"})) << "the last cannot move down";
        d.Chosen().SetCurSel(0);
        d.OnMoveUp();
        EXPECT_EQ(d.m_listTitle, (Titles{"代码", "商品名称", "最新价"})) << "the first cannot move up";
        // 最新价 climbs from row 2 to 1 to 0. The second `OnMoveUp` has no new `SetCurSel` before it,
        // so it works only if the selection follows the title.
        d.Chosen().SetCurSel(2);
        d.OnMoveUp();
        EXPECT_EQ(d.Chosen().GetCurSel(), 1) << "the moved title stays selected";
        d.OnMoveUp();
        EXPECT_EQ(d.Chosen().GetCurSel(), 0);
        EXPECT_FALSE(d.Item(CStockDlg::IDC_UP)->IsEnabled()) << "up is off once the title is first";
        EXPECT_TRUE(d.Item(CStockDlg::IDC_DOWN)->IsEnabled());
    });
    EXPECT_EQ(prompts, (Titles{"请选择一项"}));
    EXPECT_EQ(dialog.m_listTitle, (Titles{"最新价", "代码", "商品名称"}));
}

TEST_F(TitleDialogs, TheBoardSetOpensWithItsMoveButtonsOff) {
    CStockDlg dialog;
    dialog.m_nTitleType = TITLE_SET_QUOTE_BOARD;
    dialog.m_listTitle = {"买一", "卖一"};
    // Both start as true, so the checks for false can't pass unless the callback ran and read the
    // buttons.
    bool upOn = true;
    bool downOn = true;
    Titles available;
    RunModal<CStockDlg>(dialog, [&](CStockDlg& d) {
        upOn = d.Item(CStockDlg::IDC_UP)->IsEnabled();
        downOn = d.Item(CStockDlg::IDC_DOWN)->IsEnabled();
        available = Texts(d.Available());
    }, IDCANCEL);
    EXPECT_FALSE(upOn);
    EXPECT_FALSE(downOn);
    EXPECT_EQ(available.size(), 28u);
}

TEST_F(TitleDialogs, OkWithNothingChosenIsRefusedAndTheDialogStaysOpen) {
    CStockDlg dialog;
    dialog.m_listTitle = {"代码"};
    // The run asks for OK by default, yet the result is IDCANCEL: the refused OK did not end the
    // dialog with IDOK.
    EXPECT_EQ(RunModal<CStockDlg>(dialog, [](CStockDlg& d) { d.OnRemoveAll(); }), IDCANCEL);
    EXPECT_EQ(prompts, (Titles{"抬头不能为空！"}));
}

TEST_F(TitleDialogs, ASavedTickSetIsExactBytesAndLoadsBackLeavingTheRestAvailable) {
    AnswerFilesWith("ticks.tit");
    CStockDlg saving;
    saving.m_nTitleType = TITLE_SET_TICK_LIST;
    saving.m_listTitle = {"时间", "最新价"};
    RunModal<CStockDlg>(saving, [](CStockDlg& d) { d.OnSaveTitles(); }, IDCANCEL);
    // The file is one byte for the title set, 1 for the tick list, then each title ended by CRLF.
    // `value_or` turns an unreadable file into a plain mismatch.
    EXPECT_EQ(platform::ReadWholeFile("ticks.tit").value_or(""), std::string("\x01") + "时间\r\n最新价\r\n");

    CStockDlg loading;
    loading.m_nTitleType = TITLE_SET_TICK_LIST;
    // 成交量 is absent from the file, so it must leave the chosen list and be offered again: loading
    // replaces the list, it does not append.
    loading.m_listTitle = {"成交量"};
    Titles available;
    RunModal<CStockDlg>(loading, [&](CStockDlg& d) {
        d.OnLoadTitles();
        available = Texts(d.Available());
    });
    EXPECT_EQ(loading.m_listTitle, (Titles{"时间", "最新价"}));
    EXPECT_EQ(available, (Titles{"成交量", "开仓", "持仓", "平仓", "开平仓", "成交金额"}));
    EXPECT_TRUE(prompts.empty());
}

TEST_F(TitleDialogs, ALoadedFileKeepsUnknownAndRepeatedTitlesAsRead) {
    // The zero type byte is built by count because a literal starting with `\0` would convert to
    // an empty string. The blank line loads as an empty title, and 代码 counts although no CRLF
    // follows it.
    ASSERT_TRUE(platform::WriteWholeFile("odd.tit", std::string(1, '\0') + "最新价\r\n最新价\r\n自编\r\n\r\n代码"));
    AnswerFilesWith("odd.tit");
    CStockDlg dialog;
    dialog.m_listTitle = {"涨跌"};
    Titles chosen;
    RunModal<CStockDlg>(dialog, [&](CStockDlg& d) {
        d.OnLoadTitles();
        chosen = Texts(d.Chosen());
        EXPECT_GE(d.Available().FindStringExact("涨跌"), 0) << "the title no longer chosen is offered again";
        EXPECT_EQ(d.Available().FindStringExact("最新价"), LB_ERR);
    });
    EXPECT_EQ(chosen, (Titles{"最新价", "最新价", "自编", "", "代码"}));
    EXPECT_EQ(dialog.m_listTitle, chosen);
}

TEST_F(TitleDialogs, DamagedFilesAreRefusedAndBothListsStayAsTheyWere) {
    struct Case {
        std::string bytes;
        const char* message;
    };
    // In order: no type byte at all, a type byte that is not accepted, and a tick-list file loaded
    // into a dialog left at its default set.
    const Case cases[] = {
        {"", "抬头文件损坏!"},
        {"\x03代码\r\n", "抬头格式不对!"},
        {"\x01时间\r\n", "抬头文件类型和当前页面不符!"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::WriteWholeFile("bad.tit", c.bytes));
        AnswerFilesWith("bad.tit");
        // Messages pile up across the loop, and each case expects exactly its own.
        prompts.clear();
        CStockDlg dialog;
        dialog.m_listTitle = {"代码", "最新价"};
        Titles chosen;
        size_t available = 0;
        RunModal<CStockDlg>(dialog, [&](CStockDlg& d) {
            d.OnLoadTitles();
            chosen = Texts(d.Chosen());
            available = static_cast<size_t>(d.Available().GetCount());
        });
        EXPECT_EQ(prompts, (Titles{c.message}));
        EXPECT_EQ(chosen, (Titles{"代码", "最新价"}));
        // 70 titles less the two chosen.
        EXPECT_EQ(available, 68u);
        EXPECT_EQ(dialog.m_listTitle, (Titles{"代码", "最新价"}));
    }
}

TEST_F(TitleDialogs, ACancelledOrUnreadableFileChangesNothingAndSaysNothing) {
    CStockDlg dialog;
    dialog.m_listTitle = {"代码"};
    AnswerFilesWith(std::nullopt);
    RunModal<CStockDlg>(dialog, [&](CStockDlg& d) {
        d.OnLoadTitles();
        d.OnSaveTitles();
    });
    // A path that can't be read is passed over silently, unlike a file that is read but damaged.
    AnswerFilesWith("missing.tit");
    CStockDlg second;
    second.m_listTitle = {"代码"};
    RunModal<CStockDlg>(second, [&](CStockDlg& d) { d.OnLoadTitles(); });
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(dialog.m_listTitle, (Titles{"代码"}));
    EXPECT_EQ(second.m_listTitle, (Titles{"代码"}));
    // Trying to load must not create the file.
    EXPECT_FALSE(platform::FileExists("missing.tit"));
}

TEST_F(TitleDialogs, ThePickerOffersTheSeventyQuoteTitlesAndNeedsOne) {
    CMyTitleChange picker;
    Titles offered;
    EXPECT_EQ(RunModal<CMyTitleChange>(picker, [&](CMyTitleChange& d) { offered = Texts(d.Titles()); }), IDCANCEL);
    EXPECT_EQ(prompts, (Titles{"请选择一个抬头"}));
    ASSERT_EQ(offered.size(), 70u);
    // Row i holds `QuoteFieldTitle[i]`, which is what lets the second run select a row by its
    // field constant, `FIELD_LATEST`.
    for (size_t i = 0; i < offered.size(); ++i) EXPECT_EQ(offered[i], QuoteFieldTitle[i]);

    prompts.clear();
    CMyTitleChange again;
    EXPECT_EQ(RunModal<CMyTitleChange>(again, [](CMyTitleChange& d) { d.Titles().SetCurSel(FIELD_LATEST); }), IDOK);
    EXPECT_EQ(again.m_strTitle, "最新价");
    EXPECT_TRUE(prompts.empty());
}
