#pragma once
// The plain GET of one URL to a local file, through the login's HTTP proxy
// when it is switched on. The body is written to <local>.tmp and renamed
// over the local file, so a failure leaves the local file as it was.
#include <string>

// True when the local file now holds the whole body of a 200 answer.
bool HttpGetFile(const std::string& url, const std::string& localPath);
