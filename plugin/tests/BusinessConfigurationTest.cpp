/*
 * Checks how the plugin's configuration is read: which XML texts are accepted, how keys and
 * repeated entries are treated, what a second reading keeps, and how a fatal error is worded. The
 * tests write a configuration into a scoped host folder and then construct Business, which reads
 * it at once. That order matters, because a file written later takes effect only through Init.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/model/Business.h"
#include "plugin/tests/PluginTestSupport.h"
#include "platform/skin/SkinWindow.h"

namespace {
using plugin::Business;
using plugin::testing::ScopedHostFolder;

// The placeholder tells a type without an entry from an entry whose path is empty.
std::string PathOf(Business& business, int64_t type) {
    std::string path = "<none>";
    business.setup.requestTypes.visit(type, [&](const int64_t&, auto& entry) { path = entry.value; });
    return path;
}

TEST(PluginConfiguration, TheFilesThatAreRefusedAndThoseThatAreRead) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        bool configured;
    } cases[] = {
        {"missing", nullptr, false},
        {"not well-formed", "<setup><business>", false},
        {"capital S", "<Setup></Setup>", false},
        {"empty setup", "<setup/>", true},
        {"byte-order mark", "\xEF\xBB\xBF<setup/>", true},
        {"declaration and comment", "<?xml version=\"1.0\"?><!-- c --><setup></setup>", true},
    };
    // NOTE: a refused file is a fatal error the person is told in a box once
    // the application is there (an earlier test may have made it): the box
    // is answered here, so it never waits for a click.
    std::vector<std::string> told;
    // The answer function holds a reference to the local list, so it has to be removed before this
    // test returns.
    platform::skin::SetMessageBoxAnswerForTests([&told](const std::string& text) {
        told.push_back(text);
        return platform::skin::kAnswerOk;
    });
    for (const Case& c : cases) {
        // The list is shared by the cases; without clearing it, the text of a refused file would
        // fail the next accepted one.
        told.clear();
        ScopedHostFolder folder;
        if (c.text) folder.WriteConfiguration(c.text);
        Business business(&plugin::TheGlobal());
        EXPECT_EQ(business.Configured(), c.configured) << c.name;
        if (c.configured) EXPECT_TRUE(told.empty()) << c.name;
        // Checks the wording of the boxes that appeared, not their number, since a refusal shows
        // one only once the application exists.
        for (const std::string& text : told) EXPECT_NE(text.find("Module initialize failed !"), std::string::npos) << c.name;
    }
    platform::skin::SetMessageBoxAnswerForTests(nullptr);
}

// The same number is written 1010 as a request key and 4112 as a reply key, since 0x1010 is 4112.
// The configuration also holds repeated, unreadable and missing keys, to fix what becomes of each.
TEST(PluginConfiguration, KeysAreHexForRequestsAndDecimalForReplies) {
    ScopedHostFolder folder;
    folder.WriteConfiguration(
        "<setup><business>"
        "<interface_http url=\"http://first\"/>"
        "<interface_http url=\"http://second\" sign=\"abcde\">"
        "<interface_request_type><node key=\"1010\" value=\"/a?\"/><node key=\"0x1020\" value=\"/b?\"/>"
        "<node key=\"1030\" value=\"/old?\"/><node key=\"1030\" value=\"/new?\"/>"
        "<node key=\"zz\" value=\"/zero?\"/><node value=\"/keyless?\"/><node key=\"1040\"/></interface_request_type>"
        "<interface_response_type><node key=\"4112\" value=\"x &amp; y\"/><node key=\" -7\" value=\"neg\"/>"
        "</interface_response_type></interface_http></business></setup>");
    Business business(&plugin::TheGlobal());
    ASSERT_TRUE(business.Configured());
    // Of two interface_http elements the later one supplies the address.
    EXPECT_EQ(business.setup.url, "http://second");
    EXPECT_EQ(business.setup.signWord, "abcde");
    EXPECT_EQ(PathOf(business, 0x1010), "/a?");
    EXPECT_EQ(PathOf(business, 0x1020), "/b?");
    // A repeated key replaces the earlier path.
    EXPECT_EQ(PathOf(business, 0x1030), "/new?");
    // A key without hex digits reads as 0. The node without a key is skipped; were it stored under
    // 0 too, its path would have replaced this one.
    EXPECT_EQ(PathOf(business, 0), "/zero?");
    // A node without a value still makes an entry, with an empty path.
    EXPECT_EQ(PathOf(business, 0x1040), "");
    // Five entries remain: 0x1010, 0x1020, 0x1030, 0x1040 and 0.
    EXPECT_EQ(business.setup.requestTypes.size(), 5u);
    std::string message;
    business.setup.responseTypes.visit(0x1010, [&](const int64_t&, auto& entry) { message = entry.value; });
    EXPECT_EQ(message, "x & y");
    EXPECT_TRUE(business.setup.responseTypes.contains(-7));
}

// Reading again merges into the setup in memory: listed keys are replaced, while unlisted keys and
// an absent url attribute keep their earlier values.
TEST(PluginConfiguration, ReadingAgainKeepsEntriesTheFileNoLongerLists) {
    ScopedHostFolder folder;
    folder.WriteConfiguration("<setup><business><interface_http url=\"u\"><interface_request_type>"
                              "<node key=\"1010\" value=\"/a?\"/><node key=\"1020\" value=\"/b?\"/>"
                              "</interface_request_type></interface_http></business></setup>");
    Business business(&plugin::TheGlobal());
    folder.WriteConfiguration("<setup><business><interface_http><interface_request_type>"
                              "<node key=\"1020\" value=\"/c?\"/>"
                              "</interface_request_type></interface_http></business></setup>");
    EXPECT_EQ(business.Init(), 0);
    EXPECT_EQ(business.setup.url, "u");
    EXPECT_EQ(PathOf(business, 0x1010), "/a?");
    EXPECT_EQ(PathOf(business, 0x1020), "/c?");
    folder.WriteConfiguration("<broken");
    EXPECT_EQ(business.Init(), -1);
}

TEST(PluginConfiguration, TheFatalErrorTextHasItsFourLines) {
    EXPECT_EQ(plugin::FatalErrorText("plugin::Business::Business", nullptr, "Module initialize failed !"),
              "Function: [plugin::Business::Business]\r\n"
              "Message: \"Module initialize failed !\"\r\n"
              "Result: \"The application must be terminated.\"\r\n"
              "Disposition: \"Contact the developer or maintainer.\"\r\n");
    // An empty message drops its line, and a given disposition takes the place of the default one
    // that a null pointer selects.
    EXPECT_EQ(plugin::FatalErrorText("f", "call us", ""),
              "Function: [f]\r\nResult: \"The application must be terminated.\"\r\nDisposition: \"call us\"\r\n");
}

}  // namespace
