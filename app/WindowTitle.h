#pragma once
// The main window's title: the caption of TextInfo.ini, the version text
// unless update.ini names its own, and the days left on the account.
#include <cstdint>
#include <string>
#include <string_view>

// The title version text, two leading blanks included.
extern const char* const kTitleVersionText;
// The version shown in the About box.
extern const char* const kVersionText;

// "还有%d天到期" when fewer than 14 days are left until the validity date
// ("%d-%d-%d"), also when none or fewer than none are; empty otherwise and
// for an empty or unreadable date.
std::string ExpiryText(std::string_view validityDate, int64_t nowSeconds);

// TextInfo.ini [CAPTION] Title, then the version text unless update.ini
// [VERSION] hengchuanver holds a comma followed by text, then the expiry text.
std::string ComposeWindowTitle(std::string_view validityDate, int64_t nowSeconds);
