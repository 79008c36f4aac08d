/*
 * Keeps the contest's records and the host's quotes, and answers the windows' lookups. The Find
 * methods copy the record out during the table visit, so the caller's value stays valid when the
 * table changes later. Orders, positions and trades are held per account, and each read takes the
 * account current at the moment of the call. The end of the file builds and reports the text of a
 * fatal error.
 */
#include "plugin/model/Business.h"

#include <cstring>
#include <map>

#include "plugin/core/WindowRoutines.h"
#include "plugin/vq/ImplGlobal.h"
#include "plugin/vq/Log.h"

namespace plugin {

Business::Business(vq::core::ImplGlobal* owner, Core* core) : ImplObject(owner, "plugin::Business::Business"), core(core) {
    started = false;
    vq::log::Log* logInUse = vq::log::Log::Instance();
    SetLog(&logInUse);
    if (ReadConfiguration() != 0) {
        // The constructor still finishes after this report. configured stays false, and Core::Init
        // reads that, drops the object and refuses to open.
        ReportFatalError("plugin::Business::Business", nullptr, "%s", "Module initialize failed !");
        return;
    }
    configured = true;
}

Business::~Business() = default;

int Business::Start() {
    running = true;
    started = true;
    return 0;
}

// Leaves running alone: Core::Stop clears that flag earlier, before it ends the request queue.
int Business::Stop() {
    started = false;
    return 0;
}

int Business::Init() { return ReadConfiguration() == 0 ? 0 : -1; }

int Business::Uninit() { return 0; }

std::optional<shared::Quote> Business::FindHostQuote(const char* hostCode) {
    std::optional<shared::Quote> found;
    hostQuotes.visit(hostCode, [&](const std::string&, shared::Quote& quote) { found = quote; });
    return found;
}

std::optional<shared::Quote> Business::FindHostQuoteByShortName(const char* shortName) {
    std::optional<shared::Quote> found;
    hostQuotes.for_each([&](const std::string&, shared::Quote& quote, const int&, bool& stop) {
        // Scans the whole table, since it is not keyed by short name, and takes the first match.
        // The length limit lets a name that fills its field without a terminating zero be compared
        // without reading past it.
        if (std::strncmp(quote.short_name, shortName, sizeof quote.short_name) == 0) {
            found = quote;
            stop = true;
        }
    });
    return found;
}

std::optional<tagStockInfo> Business::FindSymbol(const char* mtName) {
    std::optional<tagStockInfo> found;
    symbols.visit(mtName, [&](const std::string&, tagStockInfo& symbol) { found = symbol; });
    return found;
}

std::optional<tagBusinessInterFaceQuote> Business::FindApiQuote(uint64_t code) {
    std::optional<tagBusinessInterFaceQuote> found;
    apiQuotes.visit(code, [&](const uint64_t&, tagBusinessInterFaceQuote& quote) { found = quote; });
    return found;
}

namespace {
// The record of the current account's table whose ticket matches, copied.
template <class Record>
std::optional<Record> FindByTicket(vq::container::map<int64_t, vq::container::map<uint64_t, Record>>& table,
                                   int64_t accountKey, int64_t ticket) {
    // Compares the ticket inside each record rather than relying on the inner table's key. An
    // account with no table yet gives an empty result.
    std::optional<Record> found;
    table.visit(accountKey, [&](const int64_t&, vq::container::map<uint64_t, Record>& records) {
        records.for_each([&](const uint64_t&, Record& record, const int&, bool& stop) {
            if (record.ticket == ticket) {
                found = record;
                stop = true;
            }
        });
    });
    return found;
}
}  // namespace

std::optional<tagOrderField> Business::FindOrder(int64_t ticket) { return FindByTicket(orders, account, ticket); }

std::optional<tagPositionField> Business::FindPosition(int64_t ticket) {
    return FindByTicket(positions, account, ticket);
}

void Business::ForEachOrder(const std::function<void(tagOrderField&)>& visitor) {
    // Sorted by ticket and walked backwards, so tickets 7, 9 and 8 are visited as 9, 8, 7. Two
    // records with the same ticket would give one visit, with the one read last.
    std::map<uint64_t, tagOrderField> copies;
    orders.visit(account, [&](const int64_t&, OrderTable& table) {
        table.for_each([&](const uint64_t&, tagOrderField& order, const int&, bool&) {
            copies[static_cast<uint64_t>(order.ticket)] = order;
        });
    });
    // The visitor runs after the table visits have ended, so it may call the store's other
    // methods, and what it changes is only its copy.
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) visitor(it->second);
}

void Business::ForEachPosition(const std::function<void(tagPositionField&)>& visitor) {
    // Keyed by the opening time as text, with a multimap so that positions opened at the same time
    // are all kept. The backward walk gives the latest first as long as the text is zero-padded:
    // "10:05" comes before "09:30", but "9:30" would come before "10:05".
    std::multimap<std::string, tagPositionField> copies;
    positions.visit(account, [&](const int64_t&, PositionTable& table) {
        table.for_each([&](const uint64_t&, tagPositionField& position, const int&, bool&) {
            copies.emplace(position.open_time, position);
        });
    });
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) visitor(it->second);
}

void Business::ForEachRecentTrade(const std::function<void(tagTradeField&)>& visitor) {
    trades.visit(account, [&](const int64_t&, TradeTable& table) {
        // Unlike the two methods above, this passes the table's own record and not a copy, so a
        // visitor that writes to it changes the store. It should be brief, as the tables are being
        // visited meanwhile.
        table.for_each_reverse([&](const std::string&, tagTradeField& trade, const int& index, bool& stop) {
            if (index > 20) {
                stop = true;
                return;
            }
            visitor(trade);
        });
    });
}

// Each line ends in CR LF. An empty message drops its whole line, and a null disposition gives the
// default advice: for function "f" and message "bad" the text starts with Function: [f], then
// Message: "bad", and ends with the advice to contact the developer.
std::string FatalErrorText(const std::string& functionName, const char* disposition, const std::string& message) {
    std::string text = "Function: [" + functionName + "]\r\n";
    if (!message.empty()) text += "Message: \"" + message + "\"\r\n";
    text += "Result: \"The application must be terminated.\"\r\n";
    text += std::string("Disposition: \"") + (disposition ? disposition : "Contact the developer or maintainer.") +
            "\"\r\n";
    return text;
}

void ReportFatalErrorText(const std::string& functionName, const char* disposition, const std::string& message) {
    std::string text = FatalErrorText(functionName, disposition, message);
    // Logged before the box is shown, because the box returns only once the user closed it. With
    // no message routine set, the log entry is the whole report.
    vq::log::Log::Instance()->Write("critical", "{}", text);
    if (auto box = ui::TheWindowRoutines().message) box(text.c_str(), "vorn project ***");
}

}  // namespace plugin
