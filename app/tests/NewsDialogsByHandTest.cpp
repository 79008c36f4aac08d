// The news view's other dialogs as a person meets them: 新闻标题 → 标题颜色
// from the pane's menu, its colour button clicked and a colour typed into
// the colour chooser; an article behind a proxy that wants a user, opened
// with a click and Enter, the user and password typed into the proxy's
// login; 新增资讯 on a blank pane split off the view, a category added
// with held clicks.
#include <gtest/gtest.h>

#include <string>

#include "ColourShare.h"
#include "CompactNewsPane.h"
#include "ListRowClick.h"
#include "NewsSettingsByHand.h"
#include "account/LoginSettings.h"
#include "account/MyUserLogin.h"
#include "news/CSetNewsTitleColor.h"
#include "news/NewsCategoryTable.h"
#include "news/NewsView.h"
#include "news/SetNewsType33.h"
#include "pages/NewsView4.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/NewsFilePeer.h"
#include "testing/ProxyAuthPeer.h"

using namespace platform::ui;

namespace {

using NewsDialogsByHand = NewsSettingsByHand;

// The click puts the focus in the control before any typing, because TypeAsPerson is told no
// window and its keys go where the focus is. A failed ASSERT here leaves only this helper: the
// calling handler carries on with the failure recorded.
void TypeInto(Window& dialog, uint32_t box, const std::string& text) {
    ASSERT_TRUE(ClickPlaceOfAsPerson(dialog, box)) << box;
    TypeAsPerson(text);
}

}  // namespace

// The watch has to be in place before the context menu is used, as its handler does the person's
// part while the dialog is up. The colour is then checked in three places: the live category
// table, a table loaded anew, and the pixels of the view.
TEST_F(NewsDialogsByHand, AColourTypedIntoTheChooserFromTheTitleColourDialogIsKeptAndDrawsTheTitles) {
    const ColorRef green = Rgb(0, 255, 0);
    ASSERT_LT(ShareOf(*newsView, green), 0.001) << "no green before";
    bool ended = false, chooserShowed = false;
    const WindowWatch watch = WhenShown<CCSetNewsTitleColor>([&](CCSetNewsTitleColor& colours) {
        EXPECT_EQ(colours.m_nBig, 0) << "the first big category with sub-categories";
        // Armed before the colour button is clicked, since the chooser comes up during that click.
        // "#00ff00" is the same colour as Rgb(0, 255, 0): hex ff is 255, in the middle place for
        // green.
        const WindowWatch chooser = WhenColourDialogShows("#00ff00");
        EXPECT_TRUE(ClickPlaceOfAsPerson(colours, CCSetNewsTitleColor::IDC_COLOR));
        chooserShowed = chooser.Acted();
        EXPECT_TRUE(ClickButtonAsPerson(colours, IDOK));
        ended = IsModalEnded(colours);
        // A dialog that the held click left open is cancelled here, so the test ends with a failed
        // check on ended instead of waiting in the dialog.
        if (!ended) colours.EndDialog(IDCANCEL);
    });
    const Rect list = newsView->ClientRect();
    ASSERT_TRUE(ChooseFromContextMenu(*newsView, Point{list.Width() / 2, list.Height() / 2}, {"新闻标题", "标题颜色"}));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(chooserShowed) << "the colour button opened the chooser";
    EXPECT_TRUE(ended) << "the held click on OK closed the dialog";
    const NEWS_TYPE_COLOR& entry = NewsCategoryTable()[0].entries[0];
    EXPECT_EQ(entry.color, green);
    EXPECT_EQ(entry.useDefault, 0);
    // A separate, zeroed table takes the load, so green found in it comes from what was stored and
    // not from the live table checked just above.
    NewsBigTypeTable reread{};
    LoadNewsCategories(reread);
    EXPECT_EQ(reread[0].entries[0].color, green) << "newscolor.set keeps it";
    newsView->Invalidate(true);
    ProcessPendingEvents();
    EXPECT_GT(ShareOf(*newsView, green), 0.0) << "the sub-category's titles are drawn in it";
}

// The first ask carries no user and is refused, which brings up the login; the typed pair then
// lets the same article through. The body text is served by the proxy peer alone, so seeing it in
// the view shows which way the article came.
TEST_F(NewsDialogsByHand, AnArticleBehindAProxyThatWantsAUserOpensWithTheUserAndPasswordTypedIntoItsLogin) {
    ASSERT_FALSE(newsView->Titles().empty());
    // The first 17 characters of a title entry are its id, and the article's path is built from
    // them.
    const std::string id = newsView->Titles().front().substr(0, 17);
    CProxyAuthPeer proxy("proxyman", "pr0xy-s3cret");
    ASSERT_TRUE(proxy.Start());
    proxy.Serve("/NEWS/" + id + ".N", StoredArticleFile("代理后的新闻", {"第一段", "经代理取得的正文"}));
    // LoginSettings is global and outlives the test, so the replaced values are kept for the end.
    // From here on the test body uses EXPECT and not ASSERT, so a failed check still reaches the
    // lines that restore them.
    const LoginSettingsRecord saved = UseHttpProxy(proxy.Port());
    bool ended = false;
    const WindowWatch watch = WhenShown<CMyUserLogin>([&](CMyUserLogin& login) {
        TypeInto(login, CMyUserLogin::kUserEdit, "proxyman");
        TypeInto(login, CMyUserLogin::kPasswordEdit, "pr0xy-s3cret");
        EXPECT_TRUE(ClickButtonAsPerson(login, IDOK));
        ended = IsModalEnded(login);
        if (!ended) login.EndDialog(IDCANCEL);
    });
    // The first title clicked, then Enter, as a person opens it.
    const int y = newsView->ListTop() + (0 - newsView->TopRow()) * newsView->RowHeight() + newsView->RowHeight() / 2;
    // The click selects the row and gives the view the focus, which the Enter after it depends on.
    ClickAsPerson(*newsView, Point{40, y});
    EXPECT_TRUE(PressKeyWhereFocused(VK_RETURN));
    EXPECT_TRUE(ProcessEventsUntil([&] { return !newsView->ArticleLines().empty(); }, 10000)) << TodaysLog();
    EXPECT_TRUE(watch.Acted()) << "the proxy's refusal asked for a user";
    EXPECT_TRUE(ended) << "the held click on OK closed the login";
    std::string shown;
    // The lines are joined before the search, so a phrase that wraps from one line to the next is
    // still found.
    for (const std::string& line : newsView->ArticleLines()) shown += line;
    EXPECT_NE(shown.find("经代理取得的正文"), std::string::npos) << "the article the proxy let through";
    // One refusal is the ask without a user; a second would mean the typed pair was not accepted
    // or not sent.
    EXPECT_EQ(proxy.Refused(), 1) << "only the ask without a user";
    EXPECT_EQ(LastProxyCredentials().user, "proxyman");
    LoginSettings = saved;
    g_ProxyCredentials = {};
}

// The pane starts out blank, and the template picked in the dialog turns it into a list.
TEST_F(NewsDialogsByHand, ATemplateAddedWithHeldClicksInNewInformationIsTheBlankPanesCompactList) {
    Window* blank = SplitOffABlankPane(frame->PageBook(), true);
    ASSERT_NE(blank, nullptr) << "split by the pane's menu";
    std::string picked;
    bool ended = false;
    const WindowWatch watch = WhenShown<CSetNewsType33>([&](CSetNewsType33& types) {
        ASSERT_GT(types.m_wndAvailable.GetCount(), 0);
        // The row's item data is a pointer to its FREE_LIST_ITEM. The text is copied into a string
        // now, to be compared after the dialog has closed.
        picked = reinterpret_cast<FREE_LIST_ITEM*>(types.m_wndAvailable.GetItemData(0))->text;
        EXPECT_TRUE(ClickListRowAsPerson(types.m_wndAvailable, 0));
        EXPECT_TRUE(ClickButtonAsPerson(types, CSetNewsType33::IDC_ADD));
        EXPECT_EQ(types.m_wndPicked.GetCount(), 1) << "the clicked template picked";
        EXPECT_TRUE(ClickButtonAsPerson(types, IDOK));
        ended = IsModalEnded(types);
        if (!ended) types.EndDialog(IDCANCEL);
    });
    const Rect place = blank->ClientRect();
    ASSERT_TRUE(ChooseFromContextMenu(*blank, Point{place.Width() / 2, place.Height() / 2}, {"新增资讯"}));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(ended) << "the held click on OK closed the dialog";
    // Looked up anew in the page book, because blank points to the window the pane had before it
    // changed kind.
    CNewsView4* list = ShownCompactNews(frame->PageBook());
    ASSERT_NE(list, nullptr) << "the blank pane is a compact news list";
    const CTree& pane = *SearchActive(frame->PageBook().ShownRoot());
    EXPECT_STREQ(pane.m_szNewsTemplateSel, "0,") << "the clicked template chosen";
    ASSERT_FALSE(pane.m_NewsTemplate.empty());
    EXPECT_EQ(pane.m_NewsTemplate[0].m_strName, picked);
    EXPECT_FALSE(list->Entries().empty()) << "it lists its titles";
}
