#pragma once
// The pieces of a login: the password text the account service takes, the
// account identity the agent server knows, the agent login request, the
// result texts, the days left, and the merge page's address.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Clock.h"

class CLoginAgentReq;

// The constant added to the four time digits of the service's password
// text; the service takes it off again.
inline constexpr int kServicePasswordTimeShift = 17;
// The longest password the service text takes.
inline constexpr size_t kServicePasswordLimit = 100;

// "%M%S" of `now`, each digit raised by the constant, then per password byte
// a random lower-case letter, the byte, a random digit. Empty when the
// password has more than 100 bytes.
std::optional<std::string> BuildServicePassword(const std::string& password, const platform::LocalTime& now,
                                                int64_t nowSeconds);

// The first of setup.ini [USER_INFO] phone, email, loginName that equals the
// account ignoring case, upper-cased.
std::optional<std::string> MatchStoredIdentity(const std::string& account);

// Fills the five fields: user, SHA-1 digest of the password (its first 63
// bytes), "1", "cllt", machine id.
void FillLoginRequest(CLoginAgentReq& request, const std::string& user, const std::string& password,
                      const std::string& machineId);

// The text of an agent login result other than 1.
std::string LoginResultText(int result);

// Whole days from `nowMs` to 00:00 of an end date "year-month-day"; empty
// for an empty or unreadable date.
std::optional<int> DaysUntilEndDate(const std::string& endDate, int64_t nowMs);

// The merge page's address for an account at a time: empty when no merge
// server is configured; at most 1023 characters.
std::string BuildMergeAddress(const std::string& account, int64_t nowSeconds);
