// The shown page saved under a new name, renamed, exported, restored and
// opened again, each through its dialog answered as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "OnePageFixture.h"
#include "PromptRecorder.h"
#include "app/DlgRenameTpt.h"
#include "app/LinkPageLists.h"
#include "app/OpenPage.h"
#include "app/SavePage.h"
#include "market/DrawViewInfo.h"
#include "market/Records.h"
#include "pages/ChildFrame.h"
#include "pages/DefaultPages.h"
#include "pages/PageMenus.h"
#include "pages/PageTemplate.h"
#include "pages/PaneLayout.h"
#include "pages/TalvoSplitter.h"
#include "pages/WindowTabCtrl.h"
#include "platform/Paths.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Answers the save and rename dialogs with a typed name, once; every notice
// shown is kept, and a dialog left open afterwards is cancelled.
struct TypedName {
    explicit TypedName(std::string typed) : name(std::move(typed)) {}
    std::string name;
    // Notices in the order shown, each stored as the window's title, a colon and the texts of its
    // children, so the tests look for a part of the text with find instead of comparing the whole.
    std::vector<std::string> notices;
    // Returned just for a notice whose text holds 覆盖, the overwrite question; other notices get
    // IDOK whatever this is set to.
    int choiceAnswer = IDOK;
    // How many times a name dialog has asked, counted over the save and rename dialogs together. A
    // test may preset it to 1 so that the first name dialog is cancelled at once.
    int typed = 0;
    // Called with the modal window that waits for an answer; the returned id is the button it is
    // answered with. The two name dialogs are told apart by their type, and anything else is taken
    // as a notice.
    int operator()(Window& window) {
        if (auto* save = dynamic_cast<CSavePage*>(&window)) return Type(*save, CSavePage::IDC_NAME);
        if (auto* rename = dynamic_cast<CDlgRenameTpt*>(&window)) return Type(*rename, CDlgRenameTpt::IDC_NAME);
        notices.push_back(window.Text() + ":" + NoticeText(window));
        return notices.back().find("覆盖") != std::string::npos ? choiceAnswer : IDOK;
    }
    // The first call fills the box and answers OK, later ones cancel. With "gold", call one finds
    // typed at 0 and enters the name; after the refusal the dialog asks again, finds 1 and gets
    // IDCANCEL. Without this a refused name would be offered over and over.
    int Type(Dialog& dialog, uint32_t edit) {
        if (typed++ > 0) return IDCANCEL;
        dialog.SetItemText(edit, name);
        return IDOK;
    }
    // Joins the texts of the direct children with nothing between them, whatever kind of control
    // they are. It is static so that tests with an answerer of their own can read a notice the
    // same way.
    static std::string NoticeText(Window& box) {
        std::string text;
        for (Window* child : box.Children()) text += child->Text();
        return text;
    }
};

// Fixture for pages saved to disk. The list of user pages is a global that outlives a test, so it
// is emptied before and after each one; a save adds to it, and the first test counts its entries.
class SavePagesTest : public OnePageFrameTest {
protected:
    void SetUp() override {
        OnePageFrameTest::SetUp();
        qxCusTptList.clear();
    }
    void TearDown() override {
        // Lifted here as well as in the tests that set it, because a failed ASSERT leaves the test
        // body early while TearDown still runs; the limit would otherwise reach the next test.
        platform::SetWriteLimitForTests(nullptr);
        qxCusTptList.clear();
        MainFrameTest::TearDown();
    }
    // What the writer makes of the shown page now.
    std::string ShownImage() {
        // The frame brings its rectangles up to date before the tree is written. The page must be
        // one the writer accepts, since its result is dereferenced without a test.
        frame->PageBook().ShownFrame()->UpdateRectInfo();
        return *SavePageTemplate(*frame->PageBook().ShownRoot(), frame->PageBook().ShownFrame()->PageBlock());
    }
};

}  // namespace

// Follows one save through all the places that must agree afterwards: the file, the shown name,
// the page record, the tab, the window title, the global list and setup.ini. The typed "mine"
// appears as MINE in each place that holds the name.
TEST_F(SavePagesTest, SaveAsWritesTheWritersBytesUnderTheUpperCaseNameAndRenamesTheTab) {
    // A split page has a tree of panes instead of a single leaf, which gives the comparison of
    // bytes more to check.
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_VERLICALSPLIT));
    TypedName answer("mine");
    // std::ref makes the scope call this very object, so the notices and the count are found in
    // answer afterwards. The answerer is declared first and therefore outlives the scope that
    // refers to it.
    ScopedModalAnswer scoped(std::ref(answer));
    EXPECT_EQ(frame->PageBook().OnFileSaveAs(), 1);
    EXPECT_TRUE(answer.notices.empty());
    const std::optional<std::string> file = platform::ReadWholeFile("TPT\\CUSTOM_TPT\\MINE.TPT");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(*file, ShownImage()) << "the file is the writer's image of the page";
    EXPECT_EQ(frame->PageBook().ShownPageName(), "MINE.TPT");
    EXPECT_EQ(frame->PageBook().ShownModify(), 0);
    EXPECT_EQ(frame->PageBook().Pages().front()->m_strName, "MINE.TPT");
    EXPECT_EQ(frame->PageTabs().Tabs().GetItemText(0), "MINE");
    EXPECT_NE(frame->Text().find("--MINE"), std::string::npos);
    ASSERT_EQ(qxCusTptList.size(), 1u);
    // An entry is the label, a comma, the path and a closing comma.
    EXPECT_EQ(qxCusTptList[0].name, "MINE,TPT\\CUSTOM_TPT\\MINE.TPT,");
    EXPECT_EQ(platform::ProfileGetInt("setup.ini", "CUSTOM LIST", "Num", 0), 1);

    // Read back and written again, the image is the same to the byte.
    TptPageBlock block;
    // The restore hands back the tree and fills block; the writer needs both to make the same
    // image again, so a field lost in either direction shows up as a difference in bytes.
    const auto again = RestorePageContent(*file, TemplateVersion(*file), ProgramReadContext(), &block);
    ASSERT_TRUE(again);
    EXPECT_EQ(*SavePageTemplate(*again, block), *file);
}

// Each refused name goes through the dialog twice: the first answer enters it and draws the
// notice, the second cancels the dialog left open, so the save returns 0. An accepted name returns
// 1 on the first answer.
TEST_F(SavePagesTest, TheSaveDialogRefusesNamesItMayNotTake) {
    platform::CreateFolders("TPT\\CUSTOM_TPT");
    // A page in the default folder, not the user's, is what makes "gold" a taken name, and the
    // match holds although the typed name is in lower case.
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\DEFAULT_TPT\\GOLD.TPT", "x"));
    struct Case {
        const char* typed;
        const char* notice;  // in the notice shown; null: accepted
    };
    // The limit is met from both sides. ABCDEFGHI has 9 bytes, one too many; the four Chinese
    // characters make 8 at two bytes each, as in GBK, and pass. Counted as their 12 bytes in UTF-8
    // they would be refused.
    const Case cases[] = {
        {"ABCDEFGHI", "命名长度不能大于8字节"},
        {"", "请输入页面名字!"},
        {"..\\x", "页面名称只能"},
        {"a/b", "页面名称只能"},
        {"gold", "该名称已存在，请另取名!"},
        {"四个汉字", nullptr},
    };
    for (const Case& c : cases) {
        TypedName answer(c.typed);
        ScopedModalAnswer scoped(std::ref(answer));
        const int saved = frame->PageBook().OnFileSaveAs();
        if (!c.notice) {
            EXPECT_EQ(saved, 1) << c.typed;
            EXPECT_TRUE(platform::FileExists("TPT\\CUSTOM_TPT\\四个汉字.TPT"));
            continue;
        }
        EXPECT_EQ(saved, 0) << c.typed;
        ASSERT_FALSE(answer.notices.empty()) << c.typed;
        EXPECT_NE(answer.notices.front().find(c.notice), std::string::npos) << answer.notices.front();
    }
    // Joined to the user folder TPT\CUSTOM_TPT, the name ..\x would lead one folder up, into TPT;
    // nothing may have been written there.
    EXPECT_FALSE(std::filesystem::exists(platform::ResolvePath("TPT\\x.TPT")));
}

// Three saves over the same file: the overwrite question declined, then agreed to while the file
// is read-only, then agreed to while it can be written. The file holds "old" until the last one.
TEST_F(SavePagesTest, AnExistingUserPageIsOverwrittenOnlyWhenConfirmedAndNeverWhenReadOnly) {
    platform::CreateFolders("TPT\\CUSTOM_TPT");
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\CUSTOM_TPT\\MINE.TPT", "old"));
    {
        TypedName answer("MINE");
        answer.choiceAnswer = IDCANCEL;
        ScopedModalAnswer scoped(std::ref(answer));
        EXPECT_EQ(frame->PageBook().OnFileSaveAs(), 0);
        EXPECT_EQ(*platform::ReadWholeFile("TPT\\CUSTOM_TPT\\MINE.TPT"), "old");
    }
    // Leaves the owner's read bit alone and takes away all write bits, which is what marks the
    // page as read-only for the next save.
    std::filesystem::permissions(platform::ResolvePath("TPT\\CUSTOM_TPT\\MINE.TPT"), std::filesystem::perms::owner_read);
    {
        TypedName answer("MINE");
        ScopedModalAnswer scoped(std::ref(answer));
        EXPECT_EQ(frame->PageBook().OnFileSaveAs(), 0);
        // The first notice is the overwrite question, the second the refusal. Both texts hold 覆盖,
        // so both are answered with choiceAnswer, here still IDOK; the name dialog then asks again
        // and is cancelled.
        ASSERT_EQ(answer.notices.size(), 2u);
        EXPECT_NE(answer.notices[1].find("该页面为只读，不能覆盖"), std::string::npos);
    }
    std::filesystem::permissions(platform::ResolvePath("TPT\\CUSTOM_TPT\\MINE.TPT"), std::filesystem::perms::owner_all);
    {
        TypedName answer("MINE");
        ScopedModalAnswer scoped(std::ref(answer));
        EXPECT_EQ(frame->PageBook().OnFileSaveAs(), 1);
        EXPECT_EQ(*platform::ReadWholeFile("TPT\\CUSTOM_TPT\\MINE.TPT"), ShownImage());
    }
}

// Two ways of saving under a new name meet the same unwritable folder. Each must return 0 with one
// notice and leave the page as changed as it was, or the user's work could be closed without a
// question.
TEST_F(SavePagesTest, ASaveThatCannotWriteSaysSoKeepsTheChangedMarkAndHandsBackNoName) {
    platform::CreateFolders("TPT\\CUSTOM_TPT");
    const std::filesystem::path folder = platform::ResolvePath("TPT\\CUSTOM_TPT");
    // Without the write bit no new file can be made in the folder, while it can still be listed
    // and entered.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // NOTE: the permission stops no write of the superuser, who runs the CI;
    // then the disk takes nothing in that folder instead.
    if (geteuid() == 0)
        platform::SetWriteLimitForTests([](const std::string& path, size_t, size_t) -> size_t {
            // Zero bytes are let through for paths in the user folder and SIZE_MAX, no practical
            // limit, for others, so that writes elsewhere still work.
            return path.find("CUSTOM_TPT") != std::string::npos ? 0 : SIZE_MAX;
        });
    // The changed mark exists twice, in the page book for the shown page and in the page's own
    // record. Both are set here and both are checked after the failure.
    frame->PageBook().SetShownModify(1);
    frame->PageBook().Pages().front()->m_bModify = 1;
    {
        TypedName answer("mine");
        ScopedModalAnswer scoped(std::ref(answer));
        EXPECT_EQ(frame->PageBook().OnFileSaveAs(), 0);
        ASSERT_EQ(answer.notices.size(), 1u);
        EXPECT_NE(answer.notices[0].find("模板保存失败!"), std::string::npos);
    }
    EXPECT_EQ(frame->PageBook().ShownModify(), 1);
    EXPECT_EQ(frame->PageBook().Pages().front()->m_bModify, 1);
    EXPECT_EQ(frame->PageBook().ShownPageName(), "A.TPT") << "the page keeps its name";
    {
        TypedName answer("other");
        ScopedModalAnswer scoped(std::ref(answer));
        // Starts filled so that the check below proves the call empties it; a caller could
        // otherwise take an old name for the one just saved.
        std::string name = "stale";
        EXPECT_EQ(frame->PageBook().SaveAsReturnName(name), 0);
        EXPECT_TRUE(name.empty()) << "no name for a page that was not written";
        ASSERT_EQ(answer.notices.size(), 1u);
        EXPECT_NE(answer.notices[0].find("DEFAULT不能修改存盘"), std::string::npos);
    }
    EXPECT_EQ(frame->PageBook().ShownModify(), 1);
    platform::SetWriteLimitForTests(nullptr);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

TEST_F(SavePagesTest, RenamingNamesThePageAndItsTabWithoutWritingAndRefusesAStartPage) {
    // Makes TAKEN.TPT one of the start pages listed in setup.ini; the typed "taken" collides with
    // it once put in upper case.
    platform::ProfileWriteString("setup.ini", "DEFAULT_TPT", "Custom", "TAKEN.TPT,");
    {
        TypedName answer("taken");
        ScopedModalAnswer scoped(std::ref(answer));
        // The refused name keeps the dialog open, and the answerer cancels it when it asks again.
        // The unchanged page name is the proof.
        frame->PageBook().OnRenamePage(0);
        EXPECT_EQ(frame->PageBook().ShownPageName(), "A.TPT") << "a start page's name leaves the dialog open";
    }
    TypedName answer("new");
    ScopedModalAnswer scoped(std::ref(answer));
    // Cleared first, so that the 1 found after the rename can come from the rename alone: the new
    // name is not on disk yet and counts as a change.
    frame->PageBook().SetShownModify(0);
    EXPECT_EQ(frame->PageBook().OnRenamePage(0), 1);
    EXPECT_EQ(frame->PageBook().ShownPageName(), "NEW.TPT");
    EXPECT_EQ(frame->PageBook().ShownModify(), 1);
    EXPECT_EQ(frame->PageBook().Pages().front()->m_strName, "NEW.TPT");
    EXPECT_EQ(frame->PageTabs().Tabs().GetItemText(0), " NEW") << "a 3-byte name gets one blank before it";
    EXPECT_FALSE(platform::FileExists("TPT\\CUSTOM_TPT\\NEW.TPT"));
}

// Exports twice through the menu bar, once to a path that can be written and once to one that
// cannot. An export leaves the page's own name alone, unlike a save under a new name.
TEST_F(SavePagesTest, AnExportIsACopyOfThePageAndAFailedOneSaysSo) {
    const std::string target = (std::filesystem::path(platform::ResolvePath(".")) / "out.tpt").string();
    {
        ScopedFileDialogAnswer file([&](const FileDialogRequest& request) -> std::optional<std::string> {
            EXPECT_TRUE(request.save);
            EXPECT_EQ(request.defaultSuffix, "TPT");
            return target;
        });
        ASSERT_TRUE(PickFromMenuBar(page_cmd::kExportTemplate));
    }
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(*platform::ReadWholeFile(target), ShownImage());
    EXPECT_EQ(frame->PageBook().ShownPageName(), "A.TPT") << "the page keeps its name";

    std::vector<std::string> notices;
    ScopedModalAnswer box([&](Window& window) {
        notices.push_back(TypedName::NoticeText(window));
        return IDOK;
    });
    ScopedFileDialogAnswer file([&](const FileDialogRequest&) -> std::optional<std::string> {
        // The target of the first export is a regular file, so no folder can lie beneath it. The
        // write fails for any user, the superuser included, without touching permissions.
        return target + "/no/such/folder/x.tpt";
    });
    ASSERT_TRUE(PickFromMenuBar(page_cmd::kExportTemplate));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("导出模板失败。"), std::string::npos);
}

// The factory copy is read from TPT\DEFAULT, a folder apart from TPT\DEFAULT_TPT. The first
// restore succeeds and the second meets a damaged copy, so the state after the first is what the
// second must leave in place.
TEST_F(SavePagesTest, RestoringADefaultPageTakesItsFactoryCopyAndARefusedCopyChangesNothing) {
    // The page must be listed as a default page for the restore to apply; the list ends its names
    // with a comma.
    frame->PageBook().SetDefaultTemplates("A.TPT,");
    platform::CreateFolders("TPT\\DEFAULT");
    // A chart of another code than the shown page's makes the restored content recognisable. The
    // leaf is made active and given its node keys before it is written.
    auto factory = ChartLeaf("HSI", DATATYPE_DAY, 1000, 700);
    factory->m_bActive = 1;
    AssignNodeKeys(*factory);
    ASSERT_TRUE(WritePageTemplateFile("TPT\\DEFAULT\\A.TPT", *factory, {}));
    CTreeList& page = *frame->PageBook().Pages().front();
    // Counted beforehand, because a restore that works adds one image to go back to and a refused
    // one must add none.
    const size_t images = page.BackCount();
    EXPECT_EQ(frame->PageBook().OnRestoreDefaultPage(), 1);
    ASSERT_NE(frame->PageBook().ShownRoot()->DrawViewInfo(), nullptr);
    EXPECT_EQ(frame->PageBook().ShownRoot()->DrawViewInfo()->m_strCode, "HSI");
    EXPECT_EQ(page.BackCount(), images + 1);
    EXPECT_EQ(page.m_bModify, 1);

    ASSERT_TRUE(platform::WriteWholeFile("TPT\\DEFAULT\\A.TPT", "damaged"));
    // Kept to compare identity: the refused restore must leave this same frame in place and its
    // window alive, not build an equal one.
    CChildFrame* shown = frame->PageBook().ShownFrame();
    EXPECT_EQ(frame->PageBook().OnRestoreDefaultPage(), 0);
    EXPECT_EQ(frame->PageBook().ShownFrame(), shown) << "the shown page stays";
    EXPECT_TRUE(shown->Exists());
    EXPECT_EQ(page.BackCount(), images + 1);
}

TEST_F(SavePagesTest, TheOpenPageDialogOpensAUserPageInATabOfItsOwn) {
    {
        TypedName answer("mine");
        ScopedModalAnswer scoped(std::ref(answer));
        ASSERT_EQ(frame->PageBook().OnFileSaveAs(), 1);
    }
    // No answerer is in place here. The save has cleared the changed mark, so the page closes
    // without asking.
    frame->PageBook().OnFileClose();
    ASSERT_TRUE(frame->PageBook().Pages().empty());
    std::vector<std::string> notices;
    // The dialog is answered twice, and notices serves as the state: while it is empty a group is
    // chosen, which brings up the refusal; once that is recorded, the next showing picks the page
    // beneath the group.
    ScopedModalAnswer scoped([&](Window& window) -> int {
        auto* open = dynamic_cast<COpenPage*>(&window);
        if (!open) {
            notices.push_back(TypedName::NoticeText(window));
            return IDOK;
        }
        TreeCtrl& tree = open->m_wndTree;
        if (notices.empty()) {
            tree.SelectItem(tree.GetRootItem(1));  // a group: refused
            return IDOK;
        }
        // The user page saved above is the first child of that group.
        tree.SelectItem(tree.GetChildItem(tree.GetRootItem(1), 0));
        return IDOK;
    });
    PressKeyWithControl(*frame, 'O');
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("请选择一个页面"), std::string::npos);
    ASSERT_EQ(frame->PageBook().Pages().size(), 1u);
    EXPECT_EQ(frame->PageBook().ShownPageName(), "MINE.TPT");
    EXPECT_EQ(frame->PageTabs().Tabs().GetItemText(0), "MINE");
    EXPECT_EQ(ShownImage(), *platform::ReadWholeFile("TPT\\CUSTOM_TPT\\MINE.TPT"));
}

// Closing a changed page asks first, and a yes leads to a save that may itself be given up. In the
// first round the question gets IDOK and the save dialog IDCANCEL, so nothing is closed; in the
// second the name NEWP is typed, and the page is written and then closed.
TEST_F(SavePagesTest, ClosingAChangedPageAsksAndAPageThatCannotBeWrittenStaysOpen) {
    // An unnamed page: the question, then the save dialog; giving up there keeps it open.
    frame->PageBook().SetShownPageName({});
    frame->PageBook().SetShownModify(1);
    {
        TypedName answer("");
        answer.typed = 1;  // the save dialog is cancelled
        ScopedModalAnswer scoped(std::ref(answer));
        frame->PageBook().OnFileClose();
        ASSERT_EQ(answer.notices.size(), 1u);
        EXPECT_NE(answer.notices[0].find("是否保存"), std::string::npos);
        EXPECT_EQ(frame->PageBook().Pages().size(), 1u) << "the page stays open";
    }
    {
        TypedName answer("newp");
        ScopedModalAnswer scoped(std::ref(answer));
        frame->PageBook().OnFileClose();
        EXPECT_TRUE(platform::FileExists("TPT\\CUSTOM_TPT\\NEWP.TPT"));
        EXPECT_TRUE(frame->PageBook().Pages().empty()) << "saved under its new name and closed";
    }
}

// The page already has a name, so a yes at closing writes straight to the user folder without the
// name dialog. Two notices are expected: the question, then the failure.
TEST_F(SavePagesTest, AUserPageWhoseWriteFailsIsNotClosedAndKeepsItsChangedMark) {
    platform::CreateFolders("TPT\\CUSTOM_TPT");
    // The name is kept by the page book and by the page's record; both are changed so that they
    // speak of the same user page.
    frame->PageBook().SetShownPageName("MINE.TPT");
    frame->PageBook().Pages().front()->m_strName = "MINE.TPT";
    frame->PageBook().SetShownModify(1);
    frame->PageBook().Pages().front()->m_bModify = 1;
    platform::SetWriteLimitForTests([](const std::string& path, size_t, size_t) -> size_t {
        return path.find("CUSTOM_TPT") != std::string::npos ? 0 : SIZE_MAX;
    });
    TypedName answer("");
    ScopedModalAnswer scoped(std::ref(answer));
    frame->PageBook().OnFileClose();
    platform::SetWriteLimitForTests(nullptr);
    ASSERT_EQ(answer.notices.size(), 2u);
    EXPECT_NE(answer.notices[1].find("模板保存失败!"), std::string::npos);
    ASSERT_EQ(frame->PageBook().Pages().size(), 1u);
    EXPECT_EQ(frame->PageBook().ShownModify(), 1);
    EXPECT_EQ(frame->PageBook().Pages().front()->m_bModify, 1);
}

// Where a save goes depends on how the page was opened and whether the menu lists it. X is listed
// and goes back to its own path; Y, from the same folder but not listed, brings up a dialog that
// is cancelled here; A is listed too, but its record holds no folder.
TEST_F(SavePagesTest, APageOfTheMarketMenuOpenedFromItsOwnPathIsSavedThereAndAFolderPageInItsFolder) {
    ASSERT_TRUE(platform::WriteWholeFile("menu.ini", "[行情]\nnum=2\n1=0,X,TPT\\OTHER\\X.TPT\n2=0,A,TPT\\DEFAULT_TPT\\A.TPT\n"));
    platform::CreateFolders("TPT\\OTHER");
    // As the shipped install has it: the changed Y is saved there when A shows.
    platform::CreateFolders("TPT\\CUSTOM_TPT");
    auto leaf = ChartLeaf("00700", DATATYPE_DAY, 1000, 700);
    AssignNodeKeys(*leaf);
    for (const char* path : {"TPT\\OTHER\\X.TPT", "TPT\\OTHER\\Y.TPT"}) ASSERT_TRUE(WritePageTemplateFile(path, *leaf, {}));
    struct Case {
        const char* path;
        const char* name;
        const char* written;    // the file the save writes; null: the save-as dialog asks
        const char* untouched;  // a file the save leaves alone
    };
    const Case cases[] = {
        {"TPT\\OTHER\\X.TPT", "X", "TPT\\OTHER\\X.TPT", "TPT\\CUSTOM_TPT\\X.TPT"},
        {"TPT\\OTHER\\Y.TPT", "Y", nullptr, "TPT\\OTHER\\Y.TPT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A file that does not exist reads as "". For X the untouched file is a copy in the user
        // folder that must not appear, so "" is expected both before and after.
        const std::string before = platform::ReadWholeFile(c.untouched).value_or("");
        frame->PageBook().OpenQuoteTPTFile(c.path, c.name);
        ASSERT_EQ(frame->PageBook().ShownPageName(), std::string(c.name) + ".TPT");
        ASSERT_EQ(frame->PageBook().ShownPage()->m_strName, c.path) << "the record holds the path";
        // The split is the change to be saved; without it the page would equal its file and the
        // comparison would prove nothing.
        ASSERT_TRUE(PickInPane(frame->PageBook().ShownRoot(), CPageBook::ID_VERLICALSPLIT));
        bool asked = false;
        ScopedModalAnswer scoped([&](Window&) {
            asked = true;
            return IDCANCEL;
        });
        frame->PageBook().OnFileSave();
        EXPECT_EQ(asked, c.written == nullptr);
        if (c.written) {
            EXPECT_EQ(platform::ReadWholeFile(c.written), ShownImage());
        }
        EXPECT_EQ(platform::ReadWholeFile(c.untouched).value_or(""), before);
    }
    // A page of the page folders, whose record holds its file name only, is
    // never written at the top of the install folder.
    ASSERT_TRUE(platform::WriteWholeFile("A.TPT", "keep"));
    // The record holds just A.TPT, although the menu gives the full path. Taken as a path of its
    // own it would name the file at the top of the install folder, which is why "keep" was put
    // there.
    frame->PageBook().OpenQuoteTPTFile("TPT\\DEFAULT_TPT\\A.TPT", "A");
    ASSERT_EQ(frame->PageBook().ShownPageName(), "A.TPT");
    ASSERT_EQ(frame->PageBook().ShownPage()->m_strName, "A.TPT");
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_VERLICALSPLIT));
    // Guards the setup: if the menu did not list A, the save below would never come near the
    // mistaken path.
    ASSERT_EQ(frame->PageBook().ShownFrame()->FindQuoteTpt("A.TPT"), 1) << "the rebuilt page's menu lists A";
    ScopedModalAnswer cancel([](Window&) { return IDCANCEL; });
    frame->PageBook().OnFileSave();
    EXPECT_EQ(platform::ReadWholeFile("A.TPT"), std::optional<std::string>("keep"));
}

// Closing a changed page of the 行情 menu and answering yes writes it back
// to its own file, as Ctrl+S does, rather than a copy in the user folder.
TEST_F(SavePagesTest, AChangedMarketMenuPageClosedWithYesIsWrittenBackToItsOwnFile) {
    ASSERT_TRUE(platform::WriteWholeFile("menu.ini", "[行情]\nnum=1\n1=0,X,TPT\\OTHER\\X.TPT\n"));
    platform::CreateFolders("TPT\\OTHER");
    auto leaf = ChartLeaf("00700", DATATYPE_DAY, 1000, 700);
    AssignNodeKeys(*leaf);
    ASSERT_TRUE(WritePageTemplateFile("TPT\\OTHER\\X.TPT", *leaf, {}));
    frame->PageBook().OpenQuoteTPTFile("TPT\\OTHER\\X.TPT", "X");
    ASSERT_EQ(frame->PageBook().ShownPageName(), "X.TPT");
    ASSERT_TRUE(PickInPane(frame->PageBook().ShownRoot(), CPageBook::ID_VERLICALSPLIT));
    frame->PageBook().SetShownModify(1);
    // Taken before closing, as there is no shown page to make an image of afterwards.
    const std::optional<std::string> image = ShownImage();  // what the save writes
    // Counts the windows answered. A second one would mean that the save asked for a name or
    // reported a failure instead of writing to the page's own file.
    int asked = 0;
    ScopedModalAnswer yes([&asked](Window&) {
        ++asked;
        return IDOK;
    });
    frame->PageBook().OnFileClose();
    EXPECT_EQ(asked, 1) << "the close asks once";
    EXPECT_EQ(platform::ReadWholeFile("TPT\\OTHER\\X.TPT"), image) << "its own file takes the change";
    EXPECT_FALSE(platform::FileExists("TPT\\CUSTOM_TPT\\X.TPT")) << "no copy in the user folder";
}

// The sizes on disk must be those on the screen at the time of the save, not those from when the
// page was split or first saved. The page is therefore widened and its bar moved before the silent
// save.
TEST_F(SavePagesTest, TheSilentSaveStoresThePaneSizesOfTheResizedPageAndEveryPaneLiesInItsRoot) {
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_VERLICALSPLIT));
    {
        TypedName answer("r5draw");
        ScopedModalAnswer scoped(std::ref(answer));
        ASSERT_EQ(frame->PageBook().OnFileSaveAs(), 1);
    }
    // The page area grows, as when the side bar goes, and the user drags the bar.
    const Rect before = frame->WindowRect();
    frame->Move(Rect::FromSize(before.left, before.top, before.Width() + 160, before.Height()));
    ProcessPendingEvents();
    CChildFrame& page = *frame->PageBook().ShownFrame();
    CTalvoSplitter* splitter = page.SplitterOf(frame->PageBook().ShownRoot());
    ASSERT_NE(splitter, nullptr);
    const int original = splitter->PaneSizes().at(0);
    // The width left for the two panes once the bar between them is taken off.
    const int whole = page.ClientRect().Width() - CTalvoSplitter::kBarWidth;
    // The two sizes and the bar add up to the client width: for a client 1000 wide and a bar of b,
    // 800 - b and 200.
    splitter->SetPaneSizes({whole - 200, 200});
    ProcessPendingEvents();
    // Read back from the splitter rather than assumed, and required to differ from the earlier
    // size; otherwise a file with the old size would pass too.
    const int dragged = splitter->PaneSizes().at(0);
    ASSERT_NE(dragged, original);
    frame->PageBook().SetShownModify(1);
    frame->PageBook().SaveShownPage();

    const std::optional<std::string> file = platform::ReadWholeFile("TPT\\CUSTOM_TPT\\R5DRAW.TPT");
    ASSERT_TRUE(file);
    const auto saved = RestorePageContent(*file, TemplateVersion(*file), ProgramReadContext());
    ASSERT_TRUE(saved);
    // An empty string means that no fault was found in the panes of the restored tree.
    EXPECT_EQ(PaneLayoutFault(*saved), "");
    EXPECT_EQ(saved->m_rcPane, page.ClientRect());
    EXPECT_EQ(saved->m_pFirstChild->m_rcPane.Width(), dragged) << "the dragged size";
}

// A page whose split is neither rows nor columns (a foreign file) shows its
// panes side by side, but no file can say so: every save refuses it aloud
// and the file stays as it was.
TEST_F(SavePagesTest, APageWhoseLayoutNoFileCanHoldIsNotWrittenAndTheUserIsTold) {
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_VERLICALSPLIT));
    // Writing the shown page and reading it back gives a separate tree, so the split type can be
    // altered without touching the page on screen.
    const std::optional<std::string> split = SavePageTemplate(*frame->PageBook().ShownRoot(), {});
    ASSERT_TRUE(split);
    std::unique_ptr<CTree> foreign = RestorePageContent(*split, TemplateVersion(*split), ProgramReadContext());
    ASSERT_TRUE(foreign);
    foreign->m_nSplitType = 3;
    platform::CreateFolders("TPT\\CUSTOM_TPT");
    const std::string path = "TPT\\CUSTOM_TPT\\FOREIGN.TPT";
    ASSERT_TRUE(WritePageTemplateFile(path, *foreign, {}));
    const std::optional<std::string> before = platform::ReadWholeFile(path);
    // The name is given with .C in place of .TPT; the page that opens is FOREIGN.TPT from the user
    // folder. Its split type is checked as well, so that the saves below really meet the value 3.
    frame->PageBook().OpenCustomTPTFile("FOREIGN.C");
    ASSERT_EQ(frame->PageBook().ShownPageName(), "FOREIGN.TPT");
    ASSERT_EQ(frame->PageBook().ShownRoot()->m_nSplitType, 3);

    struct Case {
        const char* what;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"保存页面", [&] { frame->PageBook().OnFileSave(); }},
        {"the silent save", [&] { frame->PageBook().SaveShownPage(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->PageBook().SetShownModify(1);
        // A new recorder for each round, so its texts belong to this save alone. The exact
        // comparison also rules out a further prompt, such as a request for another name.
        PromptRecorder prompts;
        c.save();
        EXPECT_EQ(prompts.texts, (std::vector<std::string>{"模板保存失败!"}));
        EXPECT_EQ(platform::ReadWholeFile(path), before);
        EXPECT_EQ(frame->PageBook().ShownModify(), 1) << "the change is still to be saved";
    }
}
