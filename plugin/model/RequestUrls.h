#pragma once
// The URL forms of the trading API's requests.
#include <ctime>
#include <string>
#include <vector>

#include "plugin/model/Records.h"

namespace plugin {

// The request time as the service reads it: "%04d%02d%02d%02d%02d%02d".
std::string RequestTimeText(const std::tm& local);
// The signature of a request time: MD5 of its decimal text and the word.
std::string RequestSignature(long long timeStamp, const std::string& signWord);
// The URLs of one request, in fetch order, for the given base, path, word
// and local time; empty for a type without a URL form.
std::vector<std::string> ComposeRequestUrls(const tagRequestParam& param, const std::string& base,
                                            const std::string& path, const std::string& signWord,
                                            const std::tm& local);
// A URL with the values of loginCode, account and encryptTimeStr masked, for
// logs and traces.
std::string MaskRequestUrl(const std::string& url);
// The printf %g form of a value the service reads.
std::string WireNumber(double value);
// A text percent-encoded for a query value (unreserved bytes kept).
std::string QueryText(const char* text);

}  // namespace plugin
