// The communication settings as a person changes them: 通讯 picked from the
// menu bar, the HTTP proxy switched on with a held click on its box, its
// port typed key by key, and the sheet's 确定 held.
#include <gtest/gtest.h>

#include <string>

#include "FrameFixture.h"
#include "MenuBarPick.h"
#include "account/LoginSet.h"
#include "app/MainMenu.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

std::string Server(const char* key) { return platform::ProfileGetString("server.ini", "LOGIN", key, "<none>"); }

class CommunicationSettingsByHand : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        MakeFrame();
        platform::ProfileWriteString("server.ini", "LOGIN", "HTTP_USEAGENT", "0");
        platform::ProfileWriteString("server.ini", "LOGIN", "HTTP_AGENTIP", "proxy.lan");
        platform::ProfileWriteString("server.ini", "LOGIN", "HTTP_AGENTPORT", "");
    }
};

}  // namespace

TEST_F(CommunicationSettingsByHand, TheHttpProxySwitchedOnAndItsPortTypedAreStoredByTheSheetsOk) {
    bool ended = false;
    const WindowWatch sheet = WhenShown<CMyPropertySheet>([&](CMyPropertySheet& shown) {
        EXPECT_TRUE(ClickButtonAsPerson(shown, CLoginSet::kHttpProxyCheck));
        EXPECT_TRUE(ClickPlaceOfAsPerson(shown, CLoginSet::kHttpPortEdit));
        TypeAsPerson("8080");
        EXPECT_TRUE(ClickButtonAsPerson(shown, CMyPropertySheet::kOkButton));
        ended = IsModalEnded(shown);
        if (!ended) shown.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(PickMenuBarItemOf(*frame, ID_COMMUNICATION_ITEM));
    EXPECT_TRUE(sheet.Acted());
    EXPECT_TRUE(ended) << "the held click on 确定 closed the sheet";
    EXPECT_EQ(Server("HTTP_USEAGENT"), "1");
    EXPECT_EQ(Server("HTTP_AGENTPORT"), "8080");
    EXPECT_EQ(Server("HTTP_AGENTIP"), "proxy.lan");
}
