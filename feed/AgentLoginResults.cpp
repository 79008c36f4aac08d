/*
 * Keeps the grants of the last login in g_AgentLogin and translates between exchange codes and
 * exchange ids. The accessors work under one lock and return copies, so callers hold no lock while
 * using them. BuildAllowedMarkets turns codes into the ";"-separated id text, and
 * GetUserInforCentury turns that text back into codes. Both rely on the codebook file, which is
 * read from disk again on each call.
 */
#include "feed/AgentLoginResults.h"

#include <cstdlib>

#include "common/TextTrim.h"
#include "feed/LoginAgentRep.h"
#include "platform/Files.h"
#include "platform/Paths.h"

CAgentLoginResults g_AgentLogin;

namespace {

constexpr char kAlwaysAllowedMarkets[] = "35;36;40;91;57;189;";
// GetUserInforCentury looks at this much of the text only: 50 ids of three characters, each with
// its ";".
constexpr size_t kCenturyTextLimit = 200;
constexpr size_t kMaxMarketId = 19;

// A missing codebook gives no lines, so lookups then find nothing. A last line without a newline
// still counts.
std::vector<std::string> CodebookLines() {
    const auto text = platform::ReadWholeFile(platform::InstallPath("CODE/codebook.dat").string());
    std::vector<std::string> lines;
    if (!text) return lines;
    size_t at = 0;
    while (at < text->size()) {
        size_t end = text->find('\n', at);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(at, end - at);
        // The exchange id is the end of the line, so a carriage return left there would become
        // part of it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

// For the line "AB  name 064" the code is "AB" and ExchangeIdOf gives "064".
std::string ExchangeCodeOf(const std::string& line) {
    return std::string(TrimRight(std::string_view(line).substr(0, 4)));
}

std::string ExchangeIdOf(const std::string& line) { return line.size() >= 3 ? line.substr(line.size() - 3) : line; }

}  // namespace

void CAgentLoginResults::Store(const CLoginAgentRep& reply, std::string allowedMarkets) {
    platform::SectionLock lock(m_cs);
    m_LoginDate = reply.m_strExpiryDate.substr(0, kMaxLoginDate);
    m_AllowedMarkets = allowedMarkets.substr(0, kMaxAllowedMarkets);
    m_AccountManager = reply.m_AccountManager;
    // Missing entries become empty and extra ones are dropped, so readers can index 0 to 5.
    m_AccountManager.resize(6);
}

void CAgentLoginResults::SetServerLabel(const std::string& host) {
    platform::SectionLock lock(m_cs);
    const size_t dot = host.rfind('.');
    m_ServerLabel = "(" + (dot == std::string::npos ? host : host.substr(dot + 1)) + ")";
}

std::string CAgentLoginResults::LoginDate() const {
    platform::SectionLock lock(m_cs);
    return m_LoginDate;
}

std::string CAgentLoginResults::AllowedMarkets() const {
    platform::SectionLock lock(m_cs);
    return m_AllowedMarkets;
}

std::vector<std::string> CAgentLoginResults::AccountManager() const {
    platform::SectionLock lock(m_cs);
    return m_AccountManager;
}

std::string CAgentLoginResults::ServerLabel() const {
    platform::SectionLock lock(m_cs);
    return m_ServerLabel;
}

std::string LookupCodebookLine(const std::string& exchangeCode) {
    for (const std::string& line : CodebookLines())
        if (ExchangeCodeOf(line) == exchangeCode) return ExchangeIdOf(line);
    return {};
}

std::string BuildAllowedMarkets(const std::vector<std::string>& exchangeCodes) {
    const std::vector<std::string> lines = CodebookLines();
    std::string text;
    for (const std::string& code : exchangeCodes) {
        for (const std::string& line : lines) {
            if (ExchangeCodeOf(line) != code) continue;
            if (!ExchangeIdOf(line).empty()) text += ExchangeIdOf(line) + ";";
            // The first line with the code wins; later duplicates are ignored.
            break;
        }
    }
    // The fixed ids take 19 characters and come last. With 70 granted three-character ids the text
    // is exactly 299 long; with more, the cut falls on the fixed ones first.
    text += kAlwaysAllowedMarkets;
    return text.substr(0, CAgentLoginResults::kMaxAllowedMarkets);
}

// Adds to the caller's vector without clearing it.
void GetUserInforCentury(std::vector<std::string>& exchangeCodes) {
    const std::string text = g_AgentLogin.AllowedMarkets().substr(0, kCenturyTextLimit);
    const std::vector<std::string> lines = CodebookLines();
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find(';', at);
        const std::string piece = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // An overlong piece ends the whole scan; codes found before it are kept.
        if (piece.size() > kMaxMarketId) break;
        // NOTE: an empty piece ("064;;001;") is passed over; it no longer
        // drops the exchanges after it.
        const int id = piece.empty() ? -1 : std::atoi(piece.c_str());
        for (const std::string& line : lines) {
            // Ids are compared as numbers, so "35" in the text matches "035" in the codebook.
            if (id >= 0 && std::atoi(ExchangeIdOf(line).c_str()) == id) {
                // The four characters keep their padding blanks, unlike the trimmed code the other
                // lookups compare.
                exchangeCodes.push_back(line.substr(0, 4));
                break;
            }
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
}

std::string GetAllowedMarkets() { return g_AgentLogin.AllowedMarkets(); }
