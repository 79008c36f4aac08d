/*
 * Calls the plug-in's exported functions directly, linked into the test, and checks their return
 * codes against the state in TheGlobal(). The tests cover calls before an open, an open refused
 * for want of a configuration, a full open and close, and a reopen. The tests share that global
 * state, so those that open the plug-in close it again before they end. ScopedHostFolder gives
 * each test that tries an open its own folder to read the configuration from.
 */
#include <gtest/gtest.h>

#include "plugin/PluginInterface.h"
#include "plugin/core/Core.h"
#include "plugin/core/Global.h"
#include "plugin/core/WindowRoutines.h"
#include "plugin/model/Business.h"
#include "plugin/tests/PluginTestSupport.h"
#include "plugin/vq/Log.h"

namespace {
using plugin::TheGlobal;

int CodesCallback(const char*, int) { return 0; }
std::string BoxText, BoxCaption;
void CaptureBox(const char* text, const char* caption) {
    BoxText = text;
    BoxCaption = caption;
}
int CloseCallback() { return 0; }

TEST(PluginExports, EveryCoreExportRefusesBeforeTheFirstOpen) {
    int table = 0x1234;
    // The export takes a pointer but keeps the number behind it, so hostTable ends up as 0x1234
    // and not as an address.
    EXPECT_EQ(api_object(&table), 0);
    EXPECT_EQ(TheGlobal().hostTable, 0x1234);
    int64_t code = 5;
    PluginCodesCallback codes = CodesCallback;
    PluginCloseCallback close = CloseCallback;
    PluginQuoteCallback quote = nullptr;
    EXPECT_EQ(api_plugin_set_logincode(&code), -1);
    EXPECT_EQ(api_plugin_theme_changed(&codes), -1);
    EXPECT_EQ(api_plugin_set_close_nofity(&close), -1);
    EXPECT_EQ(api_plugin_get_quote_update(&quote), -1);
    EXPECT_EQ(quote, nullptr);
    EXPECT_EQ(api_plugin_core_request_race_data(), -1);
    EXPECT_EQ(api_plugin_hwnd(), 0);
    // Unlike the setters, a close with nothing open reports success; the host may call it at any
    // time.
    EXPECT_EQ(api_plugin_close(), 0);
}

TEST(PluginExports, WithoutConfigurationTheOpenIsRefusedAndNothingRuns) {
    plugin::testing::ScopedHostFolder folder;
    plugin::ui::WindowRoutines routines;
    routines.message = CaptureBox;
    plugin::ui::SetWindowRoutines(routines);
    void* slot = nullptr;
    EXPECT_EQ(api_plugin_open(&slot), -1);
    // The routines are process-wide, so the default set goes back before the checks and later
    // tests no longer reach CaptureBox.
    plugin::ui::SetWindowRoutines({});
    EXPECT_EQ(BoxCaption, "vorn project ***");
    EXPECT_EQ(BoxText, plugin::FatalErrorText("plugin::Business::Business", nullptr, "Module initialize failed !"));
    EXPECT_EQ(TheGlobal().core.load(), nullptr);
    EXPECT_EQ(TheGlobal().notifyHub.load(), nullptr);
    EXPECT_FALSE(TheGlobal().initialised);
    int64_t code = 5;
    EXPECT_EQ(api_plugin_set_logincode(&code), -1);
}

TEST(PluginExports, OpenStoresTheCallbacksAndAllSixtyFourBitsOfTheLoginCode) {
    plugin::testing::ScopedHostFolder folder;
    folder.WriteConfiguration("<setup/>");
    void* slot = nullptr;
    ASSERT_EQ(api_plugin_open(&slot), 0);
    plugin::Core* core = TheGlobal().core;
    ASSERT_NE(core, nullptr);
    // This is 4886718345, above 2^32; cut to 32 bits it would arrive as 0x23456789 and the
    // comparison below would fail.
    int64_t code = 0x1'2345'6789LL;
    EXPECT_EQ(api_plugin_set_logincode(&code), 0);
    EXPECT_EQ(core->business->loginCode.load(), code);
    PluginCodesCallback codes = CodesCallback;
    PluginCloseCallback close = CloseCallback;
    PluginQuoteCallback quote = nullptr;
    EXPECT_EQ(api_plugin_theme_changed(&codes), 0);
    EXPECT_EQ(api_plugin_set_close_nofity(&close), 0);
    EXPECT_EQ(api_plugin_get_quote_update(&quote), 0);
    EXPECT_EQ(core->codesCallback.load(), &CodesCallback);
    EXPECT_EQ(core->closeCallback.load(), &CloseCallback);
    EXPECT_EQ(quote, &plugin::OnHostQuote);
    // A second open while open builds nothing new.
    ASSERT_EQ(api_plugin_open(&slot), 0);
    EXPECT_EQ(TheGlobal().core.load(), core);
    EXPECT_EQ(api_plugin_close(), 0);
    EXPECT_EQ(TheGlobal().core.load(), nullptr);
    EXPECT_EQ(api_plugin_close(), 0);
}

TEST(PluginExports, OpeningAgainWithANullLogSlotReusesTheOneLog) {
    plugin::testing::ScopedHostFolder folder;
    folder.WriteConfiguration("<setup/>");
    void* slot = nullptr;
    ASSERT_EQ(api_plugin_open(&slot), 0);
    vq::log::Log* first = vq::log::Log::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(api_plugin_close(), 0);
    ASSERT_EQ(api_plugin_open(&slot), 0);
    // The log outlives the close: the pointer taken during the first open must still be the
    // instance after the second.
    EXPECT_EQ(vq::log::Log::Instance(), first);
    EXPECT_EQ(api_plugin_close(), 0);
}

}  // namespace
