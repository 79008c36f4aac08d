// The code-list editor run modally over a small store: what each step does
// to the chosen codes and their names, the candidates' check marks, the
// search and the .lst files.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/TextTrim.h"
#include "lists/AddStock.h"
#include "market/AllCodeInfo.h"
#include "lists/CodeListFile.h"
#include "lists/tests/CodeSearchFixture.h"
#include "lists/tests/ModalRun.h"
#include "platform/Files.h"
#include "platform/ui/FileDialog.h"

using namespace platform::ui;
using Texts = std::vector<std::string>;

namespace {

Texts ListTexts(const ListBox& list) {
    Texts texts;
    for (int i = 0; i < list.GetCount(); ++i) texts.push_back(list.GetText(i));
    return texts;
}

class AddStock : public CodeSearchFixture, public ModalRun {
protected:
    // The order here is the candidates' order, so the tests' indexes 0 to 4 mean AU01, CU01, XYZ9,
    // AG01 and ZN01. The lower-case "au" and the code XYZ9, whose letters stand in no name or
    // initials, are there for the search test.
    std::vector<std::string> Instruments() const override {
        return {
            SearchInstrument("AU01", "沪金au", "黄金主力", "HJZL"), SearchInstrument("CU01", "沪铜", "铜主力", "TZL"),
            SearchInstrument("XYZ9", "甲醇", "甲醇主力", "JCZL"),   SearchInstrument("AG01", "沪银", "白银主力", "BYZL"),
            SearchInstrument("ZN01", "沪锌", "锌主力", "XZL"),
        };
    }
    // The candidate at the caret picked as a click picks it.
    static void Pick(CAddStock& d, int candidate) {
        d.Candidates().SetCurSel(candidate);
        d.OnAddCode();
    }
    static std::vector<bool> Checks(CAddStock& d) {
        std::vector<bool> checks;
        for (int i = 0; i < d.Candidates().GetCount(); ++i) checks.push_back(d.IsCandidateChecked(i));
        return checks;
    }
    static void Search(CAddStock& d, const std::string& text) {
        // Focus comes before the text, as when a user enters the box; the opening prompt would
        // otherwise still be in it.
        d.OnSearchFocus();
        d.SearchText().SetText(text);
        d.OnSearch();
    }
    void AnswerFilesWith(std::optional<std::string> path) {
        // emplace drops the answer set before, so a test can change files midway. The path is
        // captured by value because the dialog asks after this function has returned. Save and
        // load requests both go through these checks.
        files.emplace([path](const FileDialogRequest& request) {
            EXPECT_EQ(request.defaultSuffix, "lst");
            EXPECT_EQ(request.pattern, "*.lst");
            return path;
        });
    }
    // Held by the fixture so that the answer outlasts AnswerFilesWith and is still in force while
    // the dialog runs.
    std::optional<ScopedFileDialogAnswer> files;
};

}  // namespace

TEST_F(AddStock, OpensWithTheCallersCodesNamedAndTheirCandidatesChecked) {
    CAddStock dialog;
    // CU01 is in the store and NOPE is not, so one opening shows both how a known code is named
    // and what an unknown one falls back to.
    dialog.m_listCode = {"CU01", "NOPE"};
    Texts chosen;
    Texts candidates;
    std::vector<bool> checks;
    Texts exchanges;
    RunModal<CAddStock>(dialog, [&](CAddStock& d) {
        chosen = ListTexts(d.Chosen());
        candidates = ListTexts(d.Candidates());
        checks = Checks(d);
        for (int i = 0; i < d.Exchanges().GetCount(); ++i)
            exchanges.emplace_back(TrimRight(d.Exchanges().GetLBText(i)));
        // The first of two rows is selected on opening, which is why up is disabled and down
        // enabled.
        EXPECT_EQ(d.Chosen().GetCurSel(), 0);
        EXPECT_FALSE(d.Item(CAddStock::IDC_UP)->IsEnabled());
        EXPECT_TRUE(d.Item(CAddStock::IDC_DOWN)->IsEnabled());
    }, IDCANCEL);
    // The caller's codes show their quotes' name cells (here the full names).
    EXPECT_EQ(chosen, (Texts{"铜主力", "NOPE"})) << "an unknown code keeps an entry, so names and codes stay aligned";
    EXPECT_EQ(exchanges, (Texts{"上期所", "自选"}));
    EXPECT_EQ(candidates, (Texts{"沪金au", "沪铜", "甲醇", "沪银", "沪锌"}));
    // Only candidate 1, CU01, is checked; NOPE has no candidate to mark.
    EXPECT_EQ(checks, (std::vector<bool>{false, true, false, false, false}));
}

TEST_F(AddStock, PicksAppendOnceAndTheAllAndClearButtonsTakeEveryCandidate) {
    CAddStock dialog;
    dialog.m_listCode = {"CU01"};
    RunModal<CAddStock>(dialog, [&](CAddStock& d) {
        // The second pick of XYZ9 and the pick of CU01, which the caller had already chosen, must
        // both leave the list at two codes.
        Pick(d, 2);
        Pick(d, 2);
        Pick(d, 1);
        EXPECT_EQ(d.m_listCode, (Texts{"CU01", "XYZ9"})) << "a checked candidate is not added again";
        EXPECT_EQ(ListTexts(d.Chosen()), (Texts{"铜主力", "甲醇"})) << "an exchange's instrument is named by its short name";
        EXPECT_EQ(d.Chosen().GetCurSel(), 1) << "the added code is selected";
        d.OnSelall3();
        // The codes already chosen keep their places, and the missing ones follow in candidate
        // order: AU01, AG01, ZN01.
        EXPECT_EQ(d.m_listCode, (Texts{"CU01", "XYZ9", "AU01", "AG01", "ZN01"}));
        EXPECT_EQ(Checks(d), std::vector<bool>(5, true));
        d.OnDeleteall();
        EXPECT_TRUE(d.m_listCode.empty());
        EXPECT_EQ(d.Chosen().GetCount(), 0);
        EXPECT_EQ(Checks(d), std::vector<bool>(5, false));
        // A pick after the clearing shows that the candidates can be added again; ZN01 is then the
        // whole result.
        Pick(d, 4);
    });
    EXPECT_EQ(dialog.m_listCode, (Texts{"ZN01"}));
    EXPECT_TRUE(prompts.empty());
}

TEST_F(AddStock, RemovingAndMovingNeedASelectionAndKeepNamesAndCodesTogether) {
    CAddStock dialog;
    dialog.m_listCode = {"AU01", "CU01", "XYZ9"};
    RunModal<CAddStock>(dialog, [&](CAddStock& d) {
        // With no row selected, remove, up and down each prompt once and change nothing. These are
        // the three prompts expected at the end.
        d.Chosen().SetCurSel(-1);
        d.OnRemove();
        d.OnUpone();
        d.OnDownone();
        d.Chosen().SetCurSel(0);
        // Moving the first row up does nothing and gives no prompt. The move down then swaps AU01
        // with CU01, giving CU01, AU01, XYZ9.
        d.OnUpone();
        d.OnDownone();
        EXPECT_EQ(d.m_listCode, (Texts{"CU01", "AU01", "XYZ9"}));
        EXPECT_EQ(ListTexts(d.Chosen()), (Texts{"铜主力", "黄金主力", "甲醇主力"}));
        // The selection has followed AU01 to row 1, so this second move takes the same code on to
        // row 2.
        d.OnDownone();
        EXPECT_EQ(d.Chosen().GetCurSel(), 2);
        EXPECT_FALSE(d.Item(CAddStock::IDC_DOWN)->IsEnabled());
        d.OnDownone();
        EXPECT_EQ(d.m_listCode, (Texts{"CU01", "XYZ9", "AU01"})) << "the last cannot move down";
        // Removes AU01 from row 2. Two rows remain, so the selection falls back to row 1, and only
        // CU01 and XYZ9 keep their check marks.
        d.OnRemove();
        EXPECT_EQ(d.Chosen().GetCurSel(), 1) << "the last entry is selected after the last is removed";
        EXPECT_EQ(Checks(d), (std::vector<bool>{false, true, true, false, false})) << "its check mark goes";
        d.Chosen().SetCurSel(0);
        d.OnRemove();
    });
    // Exactly three prompts: the moves tried at either end of the list added none.
    EXPECT_EQ(prompts, (Texts{"请选择一种商品", "请选择一种商品", "请选择一种商品"}));
    EXPECT_EQ(dialog.m_listCode, (Texts{"XYZ9"}));
}

TEST_F(AddStock, TheLimitedModeStopsSingleAddsAtThreeButNotTheAllButton) {
    CAddStock dialog;
    dialog.m_nMode = 1;
    RunModal<CAddStock>(dialog, [&](CAddStock& d) {
        EXPECT_FALSE(d.Item(CAddStock::IDC_IMPORT)->IsEnabled());
        EXPECT_FALSE(d.Item(CAddStock::IDC_EXPORT)->IsEnabled());
        // The picks are AU01, CU01, XYZ9 and AG01; the fourth is refused because three codes are
        // already chosen.
        for (int i = 0; i < 4; ++i) Pick(d, i);
        EXPECT_EQ(d.m_listCode, (Texts{"AU01", "CU01", "XYZ9"}));
        // The all button still adds AG01 and ZN01 in this mode, which brings the list to five.
        d.OnSelall3();
    });
    EXPECT_EQ(dialog.m_listCode.size(), 5u);
}

TEST_F(AddStock, SearchesMatchNamesAndInitialsButNeverCodes) {
    CAddStock dialog;
    RunModal<CAddStock>(dialog, [&](CAddStock& d) {
        // Runs before the box has had the focus, so its text is still the prompt. The search
        // leaves that text in place and reports nothing.
        d.OnSearch();
        EXPECT_TRUE(d.m_arrFound.empty()) << "the prompt is not searched";
        EXPECT_EQ(d.SearchText().Text(), "请输入代码");

        Search(d, "AU");
        ASSERT_EQ(d.m_arrFound.size(), 1u) << "the short name's au, upper-cased";
        EXPECT_EQ(d.Exchanges().GetCurSel(), 0);
        EXPECT_EQ(d.Candidates().GetCurSel(), 0) << "the caret on the instrument in its exchange";
        EXPECT_TRUE(d.SearchText().Text().empty());
        EXPECT_TRUE(d.m_listCode.empty()) << "found is not added";

        // CU01's short name is 沪铜, so this text can match its full name alone.
        Search(d, "铜主");
        ASSERT_EQ(d.m_arrFound.size(), 1u) << "the full name";
        EXPECT_EQ(d.Candidates().GetCurSel(), 1);

        // All five full names end in 主力. The results come as AG01, AU01, CU01, XYZ9, ZN01, which
        // is not the order Instruments lists them in.
        Search(d, "主力");
        EXPECT_EQ(d.m_arrFound.size(), 5u);
        EXPECT_EQ(d.Exchanges().GetCurSel(), 1) << "several results show under 自选";
        EXPECT_EQ(ListTexts(d.Candidates()), (Texts{"白银主力", "黄金主力", "铜主力", "甲醇主力", "锌主力"}))
            << "in the store's order";
        // Index 2 now counts within the search results, so it means CU01 and not XYZ9, the third
        // candidate of the exchange.
        Pick(d, 2);
        EXPECT_EQ(ListTexts(d.Chosen()), (Texts{"铜主力"})) << "a search result is named by its full name";

        Search(d, "hjz");
        ASSERT_EQ(d.m_arrFound.size(), 1u) << "the initials, upper-cased";
        EXPECT_EQ(PlainCode(d.m_arrFound.front()->m_szCode, sizeof d.m_arrFound.front()->m_szCode), "AU01");

        // XYZ9 has these letters in its code alone, so nothing is found, and this search raises
        // the single prompt expected below.
        Search(d, "XYZ");
        EXPECT_TRUE(d.m_arrFound.empty()) << "codes are not searched";
    });
    EXPECT_EQ(prompts, (Texts{"没有找到此项"}));
    EXPECT_EQ(dialog.m_listCode, (Texts{"CU01"}));
}

TEST_F(AddStock, AnExportedListIsExactBytesAndImportsBackWithFullNames) {
    AnswerFilesWith("mine.lst");
    CAddStock saving;
    saving.m_listCode = {"AU01", "CU01"};
    // The export writes its file at once, so cancelling the dialog afterwards does not undo it.
    RunModal<CAddStock>(saving, [](CAddStock& d) { d.OnSaveList(); }, IDCANCEL);
    // value_or makes a missing file fail as a plain mismatch instead of reading an empty optional.
    EXPECT_EQ(platform::ReadWholeFile("mine.lst").value_or(""), std::string(kCodeListMarker) + "\r\nAU01\r\nCU01\r\n");

    CAddStock loading;
    loading.m_listCode = {"ZN01"};
    Texts chosen;
    RunModal<CAddStock>(loading, [&](CAddStock& d) {
        d.OnLoadList();
        chosen = ListTexts(d.Chosen());
    });
    EXPECT_EQ(loading.m_listCode, (Texts{"AU01", "CU01"})) << "the import replaces the list";
    // Imported codes show full names, 黄金主力 and not 沪金au, unlike codes picked from an exchange,
    // which show short names.
    EXPECT_EQ(chosen, (Texts{"黄金主力", "铜主力"}));
    EXPECT_TRUE(prompts.empty());
}

TEST_F(AddStock, AnImportSkipsTheFirstLineUnknownCodesAndRepeats) {
    struct Case {
        std::string bytes;
        Texts codes;
        Texts prompts;
    };
    // Without the marker the first line is still dropped: the user is told, AU01 is lost and CU01
    // comes in. In the second case NOPE is unknown, the second AG01 is a repeat, and XYZ9 counts
    // though no line end follows it. A file with just the marker empties the list without a
    // prompt.
    const Case cases[] = {
        {"AU01\r\nCU01\r\n", {"CU01"}, {"Invalidate file format"}},
        {std::string(kCodeListMarker) + "\r\nAG01\r\nNOPE\r\nAG01\r\nXYZ9", {"AG01", "XYZ9"}, {}},
        {std::string(kCodeListMarker) + "\r\n", {}, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::WriteWholeFile("in.lst", c.bytes));
        AnswerFilesWith("in.lst");
        // Prompts pile up over the fixture's life, so each case must start from none.
        prompts.clear();
        CAddStock dialog;
        dialog.m_listCode = {"ZN01"};
        size_t names = 0;
        RunModal<CAddStock>(dialog, [&](CAddStock& d) {
            d.OnLoadList();
            names = static_cast<size_t>(d.Chosen().GetCount());
        });
        EXPECT_EQ(dialog.m_listCode, c.codes);
        // One shown name for each code, so a skipped line has left no stray row behind.
        EXPECT_EQ(names, c.codes.size());
        EXPECT_EQ(prompts, c.prompts);
    }
}

TEST_F(AddStock, ACancelledOrMissingFileChangesNothing) {
    // nullopt stands for a file dialog the user cancelled; it answers both the save and the load
    // below.
    AnswerFilesWith(std::nullopt);
    CAddStock dialog;
    dialog.m_listCode = {"ZN01"};
    RunModal<CAddStock>(dialog, [](CAddStock& d) {
        d.OnSaveList();
        d.OnLoadList();
    });
    // Here a file is chosen but does not exist. The load must keep ZN01 and stay silent, just like
    // a cancelled one.
    AnswerFilesWith("missing.lst");
    CAddStock second;
    second.m_listCode = {"ZN01"};
    RunModal<CAddStock>(second, [](CAddStock& d) { d.OnLoadList(); });
    EXPECT_EQ(dialog.m_listCode, (Texts{"ZN01"}));
    EXPECT_EQ(second.m_listCode, (Texts{"ZN01"}));
    EXPECT_TRUE(prompts.empty());
}
