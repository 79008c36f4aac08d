// The link commands' addresses: the encoding of names put into them, the
// simulated-trading check code, the line files, and the rule that a link
// opens web addresses only; then the commands through the real frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "MenuBarPick.h"
#include "account/LoginState.h"
#include "common/AccountNameCipher.h"
#include "app/LinkCommands.h"
#include "app/LinkPageLists.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ShellOpen.h"

using namespace platform::ui;

TEST(LinkAddresses, NamesAreEncodedByteByByteWithBlanksAsPlus) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    // A blank and a tab both become '+', so a literal '+' has to be written as %2B to stay
    // distinct. A double-byte character gives two escapes, one for each byte, with capital hex
    // digits.
    const Case cases[] = {
        {"abcXYZ019", "abcXYZ019"},
        {"a b\tc", "a+b+c"},
        {"&=?/%+#:@", "%26%3D%3F%2F%25%2B%23%3A%40"},
        {"张三", "%D5%C5%C8%FD"},  // GBK bytes
        {"王 5", "%CD%F5+5"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlEncode(c.text), c.encoded) << c.encoded;
}

// The first half of the text is combined with the seed by XOR and the second half is taken as it
// is; for "9F" the product is 9 * 70 = 630, padded to "0630". A result of five digits keeps its
// last four, so 24114 gives "4114". With "A1" and seed 0x41 the first factor is 0, hence "0000",
// which is also the code of an empty text.
TEST(LinkAddresses, TheCheckCodeIsFourDigitsPaddedOrCut) {
    struct Case {
        const char* hex;
        int seed;
        const char* code;
    };
    // '9' ^ 0x30 = 9, 'F' = 70: 630; the long text gives 24114.
    for (const Case c : {Case{"9F", 0x30, "0630"}, Case{"0123456789ABCDEF", 0x5A, "4114"}, Case{"A1", 0x41, "0000"},
                         Case{"", 7, "0000"}})
        EXPECT_EQ(AnalogTradeCheckCode(c.hex, c.seed), c.code) << c.hex;
}

TEST(LinkAddresses, TheTemplateIsFilledAsTextNeverAsAFormat) {
    struct Case {
        const char* addressTemplate;
        const char* address;
    };
    // The first %s takes the encoded account and the second the check code. A third %s and other
    // specifiers such as %d and %n stay as written, which a printf-style call would not allow. A
    // template with one %s carries the account alone, and one without any is returned unchanged.
    for (const Case c : {Case{"https://sim/?u=%s&c=%s", "https://sim/?u=a%26b+%D5%C5&c=0042"},
                         Case{"https://sim/%d/%n?u=%s&c=%s&x=%s", "https://sim/%d/%n?u=a%26b+%D5%C5&c=0042&x=%s"},
                         Case{"https://sim/?u=%s", "https://sim/?u=a%26b+%D5%C5"}, Case{"https://sim/", "https://sim/"}})
        EXPECT_EQ(FillAnalogTradeAddress(c.addressTemplate, "a&b 张", "0042"), c.address) << c.addressTemplate;
}

TEST(LinkAddresses, ALineFileGivesTheAddressAfterTheFirstSlash) {
    const std::string text = "网上/http://x/y/z\r\nB/https://b/\nno slash\n";
    struct Case {
        int index;
        const char* address;
    };
    // Index 0 cuts at the first slash only, so the slashes inside the address survive, and the
    // line's carriage return is dropped. A line without a slash is returned whole, so the caller
    // still has to check that it is a web address. Index 3 lies behind the last newline and, like
    // 9 and -1, gives an empty text.
    for (const Case c : {Case{0, "http://x/y/z"}, Case{1, "https://b/"}, Case{2, "no slash"}, Case{3, ""}, Case{9, ""},
                         Case{-1, ""}})
        EXPECT_EQ(WebAddressOfLine(text, c.index), c.address) << c.index;
}

namespace {

// Replaces the two ways a link command reaches the person: addresses to open are collected in
// opened, and the texts of dialogs in told. A test can thus tell a refused link from one that was
// opened.
class LinkCommandsTest : public MainFrameTest {
protected:
    void SetUp() override {
        // Each test makes the frame once the files its menu is built from are written.
        MainFrameTest::SetUp();
        SetShellOpenAddressForTests([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        // Answers each modal window at once with IDOK, since nobody is there to close it and the
        // test would wait.
        SetModalAnswerForTests([this](Window& window) {
            if (auto* box = dynamic_cast<Dialog*>(&window)) told += box->ShownTexts() + ";";
            return IDOK;
        });
    }
    void TearDown() override {
        SetShellOpenAddressForTests(nullptr);
        MainFrameTest::TearDown();
    }
    // For the ids no item sends.
    void Send(uint32_t id) { frame->SendMessage(WM_COMMAND, MakeWParam(id, 0), 0); }

    std::vector<std::string> opened;
    std::string told;
};

}  // namespace

TEST_F(LinkCommandsTest, TheSiteLinksOpenTheirAddressAnEmptyOneSaysSoAndTheBuiltInStandsForAMissingOne) {
    MakeFrame();
    // The settings are written after the frame is made, so the commands must read them when
    // picked. A key that is present but empty brings the message instead of an address.
    platform::ProfileWriteString("menu.ini", "HTML TRADE", "TrueTrade", "");
    platform::ProfileWriteString("menu.ini", "HTML TRADE", "BbsUrl", "https://bbs.example/forum");
    ASSERT_TRUE(PickMenuBarItemOf(*frame, 33365));
    EXPECT_NE(told.find("没有设置网上交易网址"), std::string::npos) << told;
    ASSERT_TRUE(PickMenuBarItemOf(*frame, 33334));
    // The same command with a changed setting: the count of opened addresses must stay at one.
    platform::ProfileWriteString("menu.ini", "HTML TRADE", "BbsUrl", "/usr/bin/xterm");
    ASSERT_TRUE(PickMenuBarItemOf(*frame, 33334));
    ASSERT_EQ(opened.size(), 1u) << "a program named in the file is never run";
    EXPECT_EQ(opened[0], "https://bbs.example/forum");

    CommandState analog;
    analog.id = CLinkCommands::ID_ANALOG_TRADE;
    // True means that the id belongs to the link commands; whether the item can be used is told by
    // enabled.
    ASSERT_TRUE(frame->LinkCommands().UpdateLinkCommand(analog));
    EXPECT_FALSE(analog.enabled) << "no simulated-trading address set";
}

TEST_F(LinkCommandsTest, TheLineFilesAndTheTradeListOpenOnlyWebAddresses) {
    // Only the first line is a web address; the program name and the file: address have menu items
    // too, but picking them must open nothing.
    ASSERT_TRUE(platform::WriteWholeFile("ietrade.ini", "一/https://one.example/a\r\n二/calc.exe\r\n三/file:///etc/passwd\r\n"));
    ASSERT_TRUE(platform::WriteWholeFile("addedsev.ini", "x/http://sev.example/\n"));
    qxTradeList = {TRADE_LIST{0, 2, "A", "https://broker.example/"}, TRADE_LIST{1, 2, "B", ""}};
    MakeFrame();
    // The ids past the files' lines and the list's entries have no item.
    for (uint32_t id : {13328u, 13329u, 13330u}) ASSERT_TRUE(PickMenuBarItemOf(*frame, id)) << id;
    // 13328 to 13330 stand for the file's three lines, so 13331 asks for a fourth that doesn't
    // exist.
    Send(13331u);
    ASSERT_TRUE(PickMenuBarItemOf(*frame, 13312u));
    Send(13313u);
    for (uint32_t id : {33598u, 33599u}) ASSERT_TRUE(PickMenuBarItemOf(*frame, id)) << id;
    // The list's two entries answer to 33598 and 33599; these ids lie past its end and must be
    // ignored.
    for (uint32_t id : {33600u, 33643u}) Send(id);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://one.example/a", "http://sev.example/", "https://broker.example/"}));
}

TEST_F(LinkCommandsTest, TheSimulatedTradingLinkCarriesTheEncodedAccountAndItsCheckCodeOnlyWithTheSitesSettings) {
    MakeFrame();
    platform::ProfileWriteString("menu.ini", "HTML TRADE", "AnalogTrade", "https://sim.example/in?u=%s&c=%s");
    AgentLoginInputs inputs;
    inputs.userName = "张 a&b";
    g_LoginIdentity.SetReconnectInputs(inputs);
    // The address template alone isn't enough: without the key and the seed the pick is dropped.
    ASSERT_TRUE(PickMenuBarItemOf(*frame, CLinkCommands::ID_ANALOG_TRADE));
    EXPECT_TRUE(opened.empty()) << "no link key or seed: no link";

    platform::ProfileWriteString("menu.ini", "HTML TRADE", "AnalogTradeKey", "k3yK3y!8");
    platform::ProfileWriteString("menu.ini", "HTML TRADE", kSeedName, "90");
    ASSERT_TRUE(PickMenuBarItemOf(*frame, CLinkCommands::ID_ANALOG_TRADE));
    ASSERT_EQ(opened.size(), 1u);
    const std::string prefix = "https://sim.example/in?u=%D5%C5+a%26b&c=";
    ASSERT_EQ(opened[0].substr(0, prefix.size()), prefix);
    const std::string code = opened[0].substr(prefix.size());
    ASSERT_EQ(code.size(), 4u);
    // The expected code is worked out with the same cipher and seed, so this checks what the link
    // is composed of and not the cipher itself.
    EXPECT_EQ(code, AnalogTradeCheckCode(*EncryptAccountName(inputs.userName), 90));

    // 256 is just past what one byte holds. The name is changed as well, and the count must still
    // be the one link from before.
    platform::ProfileWriteString("menu.ini", "HTML TRADE", kSeedName, "256");
    inputs.userName = std::string(57, 'a');
    g_LoginIdentity.SetReconnectInputs(inputs);
    ASSERT_TRUE(PickMenuBarItemOf(*frame, CLinkCommands::ID_ANALOG_TRADE));
    EXPECT_EQ(opened.size(), 1u) << "a seed out of range or a name past the cipher's bound opens nothing";
    CommandState analog;
    analog.id = CLinkCommands::ID_ANALOG_TRADE;
    frame->LinkCommands().UpdateLinkCommand(analog);
    // The item's state follows the address setting, so it stays usable even though this seed and
    // name yield no link.
    EXPECT_TRUE(analog.enabled);
}
