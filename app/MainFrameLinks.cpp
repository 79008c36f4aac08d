/*
 * Runs the menu commands that open web links and builds the menu items for the trade list and the
 * line files. Addresses come from menu.ini, with a built-in one behind it, from the line files and
 * from qxTradeList. RunLinkCommand, LinkMenuItems and AddLinkCommandSpans work from the same id
 * tables, so an item's id, its registered span and the entry it opens agree. An id that matches no
 * table and is not the analog trade command is left to the caller.
 */
#include <optional>
#include <string>

#include "account/LoginState.h"
#include "app/FrameCommandSpans.h"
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
// An id's distance from first is its line's offset in the file: 13330 stands for offset 2, the
// third line of ietrade.ini. The blocks stay apart only while kLineFileEntries is at most 16.
constexpr LineFileLinks kLineFiles[] = {{13328, "ietrade.ini"}, {13312, "addedsev.ini"}};
constexpr uint32_t kLineFileEntries = 10;

struct TradeRange {
    uint32_t first;
    int firstIndex;
};
// Two id blocks share one running index into qxTradeList: 33598 to 33607 give 0 to 9 and 33643 to
// 33652 give 10 to 19, so 33645 opens entry 12.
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
    // The address gets the account name as it is; the cipher goes only into the check code,
    // together with the seed.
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
        // Only a matched command gets as far as work that can throw, so a failed link still counts
        // as handled.
        WriteDroppedError("CMainFrame::RunLinkCommand", error);
        return true;
    }
    return false;
}

bool CMainFrame::UpdateLinkCommand(CommandState& state) const {
    if (state.id != ID_ANALOG_TRADE) return false;
    // Asked without the built-in address, so the item is enabled only by an address that menu.ini
    // itself names.
    state.Enable(!HtmlTradeValue("AnalogTrade", "").empty());
    return true;
}

void CMainFrame::OpenTradeMenu(int index) {
    // The id blocks reach index 19 whatever the list's length, so an index past its end is dropped
    // here.
    if (index < 0 || static_cast<size_t>(index) >= qxTradeList.size()) return;
    if (!qxTradeList[static_cast<size_t>(index)].url.empty()) OpenText(qxTradeList[static_cast<size_t>(index)].url);
}

namespace {

// The name part of each line of a "name/address" line file, at most `limit`.
std::vector<std::string> LineNames(std::string_view fileText, uint32_t limit) {
    // Blank lines and lines without a slash stay in as empty names, because a name's position
    // decides its command id: "A/x", a blank line and "B/y" give "A", "" and "B", and B keeps
    // offset 2.
    std::vector<std::string> names;
    size_t start = 0;
    while (start < fileText.size() && names.size() < limit) {
        size_t end = fileText.find('\n', start);
        if (end == std::string_view::npos) end = fileText.size();
        std::string_view line = fileText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t slash = line.find('/');
        names.emplace_back(slash == std::string_view::npos ? std::string_view() : line.substr(0, slash));
        // After a last line without a newline this is one past the size, which ends the loop; a
        // newline at the very end adds no further name.
        start = end + 1;
    }
    return names;
}

}  // namespace

std::vector<platform::ui::MenuItem> LinkMenuItems() {
    std::vector<platform::ui::MenuItem> items;
    for (const TradeRange& range : kTradeRanges)
        for (uint32_t n = 0; n < kTradeRangeSize; ++n)
            if (const size_t index = static_cast<size_t>(range.firstIndex) + n; index < qxTradeList.size())
                items.push_back(platform::ui::MenuItem::Command(range.first + n, qxTradeList[index].name));
    for (const LineFileLinks& lines : kLineFiles) {
        const std::vector<std::string> names =
            LineNames(platform::ReadWholeFile(lines.file).value_or(""), kLineFileEntries);
        // A line without a name is listed under its file's name, so its item is not blank.
        for (size_t n = 0; n < names.size(); ++n)
            items.push_back(platform::ui::MenuItem::Command(lines.first + static_cast<uint32_t>(n),
                                                            names[n].empty() ? lines.file : names[n]));
    }
    return items;
}

void AddLinkCommandSpans(platform::ui::CommandSpans& spans) {
    platform::ui::AddCommandRows(spans, kMenuLinks, [](const MenuLink& link) { return link.id; });
    platform::ui::AddCommand(spans, CMainFrame::ID_ANALOG_TRADE);
    for (const LineFileLinks& lines : kLineFiles) platform::ui::AddCommandRun(spans, lines.first, kLineFileEntries);
    for (const TradeRange& range : kTradeRanges) platform::ui::AddCommandRun(spans, range.first, kTradeRangeSize);
}
