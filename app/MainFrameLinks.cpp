#include <optional>
#include <string>

#include "account/LoginState.h"
#include "app/LinkCommands.h"
#include "app/LinkPageLists.h"
#include "app/MainFrame.h"
#include "common/AccountNameCipher.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/CommandState.h"

using namespace platform::ui;

namespace {

// NOTE: our choice of the provider's trading site, opened while menu.ini
// names none.
constexpr const char* kBuiltInTradeAddress = "https://trade.deva.example/";
constexpr size_t kHtmlTradeValueLimit = 260;

struct MenuLink {
    uint32_t id;
    const char* key;
    const char* missing;
};
constexpr MenuLink kMenuLinks[] = {
    {33365, "TrueTrade", "没有设置网上交易网址"},
    {33334, "BbsUrl", "没有设置BBS网址"},
};

struct LineFileLinks {
    uint32_t first;
    const char* file;
};
constexpr LineFileLinks kLineFiles[] = {{13328, "ietrade.ini"}, {13312, "addedsev.ini"}};
constexpr uint32_t kLineFileEntries = 10;

struct TradeRange {
    uint32_t first;
    int firstIndex;
};
constexpr TradeRange kTradeRanges[] = {{33598, 0}, {33643, 10}};
constexpr uint32_t kTradeRangeSize = 10;

std::string HtmlTradeValue(const char* key, const char* fallback) {
    return platform::ProfileGetString("menu.ini", "HTML TRADE", key, fallback, kHtmlTradeValueLimit);
}

void OpenAnalogTrade() {
    const std::string addressTemplate = HtmlTradeValue("AnalogTrade", kBuiltInTradeAddress);
    if (addressTemplate.empty()) {
        PromptMessage("没有设置模拟交易网址");
        return;
    }
    const std::string account = g_LoginIdentity.ReconnectInputs().userName;
    const platform::Result<std::string> cipher = EncryptAccountName(account);
    const std::optional<int> seed = AnalogTradeSeed();
    // NOTE: without the site's link key and seed no valid link can be made;
    // nothing is opened, and neither value is ever logged.
    if (!cipher || !seed) {
        WriteLogString("模拟交易链接: 链接密钥或校验种子没有设置, 或账号名太长");
        return;
    }
    OpenText(FillAnalogTradeAddress(addressTemplate, account, AnalogTradeCheckCode(*cipher, *seed)));
}

}  // namespace

bool CMainFrame::RunLinkCommand(uint32_t id) {
    try {
        for (const MenuLink& link : kMenuLinks)
            if (link.id == id) {
                const std::string address = HtmlTradeValue(link.key, kBuiltInTradeAddress);
                if (address.empty())
                    PromptMessage(link.missing);
                else
                    OpenText(address);
                return true;
            }
        if (id == ID_ANALOG_TRADE) {
            OpenAnalogTrade();
            return true;
        }
        for (const LineFileLinks& lines : kLineFiles)
            if (id >= lines.first && id < lines.first + kLineFileEntries) {
                const std::string text = platform::ReadWholeFile(lines.file).value_or("");
                OpenText(WebAddressOfLine(text, static_cast<int>(id - lines.first)));
                return true;
            }
        for (const TradeRange& range : kTradeRanges)
            if (id >= range.first && id < range.first + kTradeRangeSize) {
                OpenTradeMenu(range.firstIndex + static_cast<int>(id - range.first));
                return true;
            }
    } catch (const std::exception& error) {
        WriteDroppedError("CMainFrame::RunLinkCommand", error);
        return true;
    }
    return false;
}

bool CMainFrame::UpdateLinkCommand(CommandState& state) const {
    if (state.id != ID_ANALOG_TRADE) return false;
    state.Enable(!HtmlTradeValue("AnalogTrade", "").empty());
    return true;
}

void CMainFrame::OpenTradeMenu(int index) {
    if (index < 0 || static_cast<size_t>(index) >= qxTradeList.size()) return;
    if (!qxTradeList[static_cast<size_t>(index)].url.empty()) OpenText(qxTradeList[static_cast<size_t>(index)].url);
}
