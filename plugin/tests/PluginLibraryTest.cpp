// The shared library as the host meets it: loaded by path, reached through
// its exports only, talking to the trading-service peer.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "plugin/PluginInterface.h"
#include "testing/TradingServicePeer.h"

namespace {

// Holds the loaded library and its resolved exports by name. Get casts the stored address to
// whatever signature the caller names, with nothing to check it, so F must match the export
// exactly. A name that was never stored makes at() throw.
struct Library {
    void* handle = nullptr;
    std::map<std::string, void*> exports;
    template <class F>
    F Get(const char* name) {
        return reinterpret_cast<F>(exports.at(name));
    }
};

int CodesCallback(const char*, int) { return 0; }
int CloseCallback() { return 0; }

TEST(PluginLibrary, TheHostsOrderOfCallsLogsInAndFetchesTheContestData) {
    constexpr int64_t kLoginCode = 7'300'000'042;  // above 2^32
    TradingSymbol gold;
    gold.mtName = "GC1";
    gold.showcode = "XAUUSD";
    gold.currencyCode = 1001;
    gold.itemflag = 2;
    gold.bid = 1850;
    gold.ask = 1851;
    CTradingServicePeer peer("vorns", kLoginCode, {gold});
    ASSERT_TRUE(peer.Start());
    // The library reads its configuration in the host's folder, the working directory.
    const std::filesystem::path configuration = std::filesystem::current_path() / "PluginBusiness.xml";
    // The unnamed stream is flushed and closed at the end of this statement, so the whole text is
    // on disk before api_plugin_open looks for it.
    std::ofstream(configuration, std::ios::binary) << peer.Configuration();

    Library library;
    // RTLD_NOW makes an unresolved symbol fail here, with a text from dlerror, and not at some
    // later call. RTLD_LOCAL keeps the library's symbols from serving other libraries' lookups.
    library.handle = dlopen(DEVA_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library.handle, nullptr) << dlerror();
    for (const char* name : kPluginExportNames) {
        library.exports[name] = dlsym(library.handle, name);
        ASSERT_NE(library.exports[name], nullptr) << name;
    }
    int hostTable = 1;
    EXPECT_EQ(library.Get<int (*)(const int*)>("api_object")(&hostTable), 0);
    void* slot = nullptr;
    ASSERT_EQ(library.Get<int (*)(void**)>("api_plugin_open")(&slot), 0);
    EXPECT_EQ(library.Get<int (*)(const int64_t*)>("api_plugin_set_logincode")(&kLoginCode), 0);
    PluginCodesCallback codes = CodesCallback;
    PluginCloseCallback close = CloseCallback;
    EXPECT_EQ(library.Get<int (*)(const PluginCodesCallback*)>("api_plugin_theme_changed")(&codes), 0);
    EXPECT_EQ(library.Get<int (*)(const PluginCloseCallback*)>("api_plugin_set_close_nofity")(&close), 0);
    PluginQuoteCallback quoteCallback = nullptr;
    EXPECT_EQ(library.Get<int (*)(PluginQuoteCallback*)>("api_plugin_get_quote_update")(&quoteCallback), 0);
    ASSERT_NE(quoteCallback, nullptr);
    shared::Quote quote{};
    std::strcpy(quote.code, "GC1   ");
    quote.bid = 1850.5;
    EXPECT_EQ(quoteCallback(0, &quote), 0);
    EXPECT_EQ(library.Get<int (*)()>("api_plugin_core_request_race_data")(), 0);
    // The batch runs on the plug-in's request thread; a close drops what has not started.
    for (int wait = 0; wait < 1000 && peer.Requests().size() < 5; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(library.Get<int (*)()>("api_plugin_close")(), 0);
    // After a close the export refuses again with -1.
    EXPECT_EQ(library.Get<int (*)()>("api_plugin_core_request_race_data")(), -1);

    std::vector<int> types;
    for (const TradingRequestRecord& request : peer.Requests()) {
        types.push_back(request.type);
        EXPECT_EQ(request.fault, "") << std::hex << request.type;
    }
    // One contest list request comes first, then four quote requests, one for each itemflag from 1
    // to 4. Comparing the whole vector catches a wrong order as well as a missing or extra
    // request.
    EXPECT_EQ(types, (std::vector<int>{0x1030, 0x1040, 0x1040, 0x1040, 0x1040}));
    // The comparison above does not stop the test when it fails, so this guards the index on the
    // next line.
    ASSERT_FALSE(peer.Requests().empty());
    // The login code must reach the peer in full decimal form; a 32-bit step on the way would
    // change 7300000042.
    EXPECT_EQ(peer.Requests()[0].fields.at("loginCode"), std::to_string(kLoginCode));
    std::filesystem::remove(configuration);
}

}  // namespace
