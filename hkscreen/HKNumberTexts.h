#pragma once
// The Hong Kong screen's number texts: 0 is "0", fixed decimals lose their
// trailing fraction zeros and then a bare point, and large quantities take
// the unit form; a pane with another cut passes it as a parameter.
#include <cstdint>
#include <string>
#include <string_view>

// "0" for 0; otherwise `decimals` fixed decimals, and when `trimmed`
// without trailing fraction zeros and then without a bare point. A negative
// value that rounds to zero is written without its sign.
std::string HKFixedText(double value, int decimals, bool trimmed = true);
// "+" and 3 decimals above 0, 3 decimals below (trimmed when asked), "0" for 0.
std::string HKSignedText(double value, bool trimNegative);

// Where the unit form cuts a quantity.
struct HKUnitCut {
    int kiloDigits = 4;          // K from this many digits
    bool billions = true;        // B from 10 digits; without, M goes on
    bool wholeQuotient = false;  // the quotient cut to an integer, not two trimmed decimals
};
// "0" when not above 0; otherwise by the digits of the whole part, B (10^9)
// from 10, M (10^6) from 7 and K from `cut.kiloDigits`, else the whole part:
// 2.5K, 12.35M, 999.
std::string HKUnitText(double value, HKUnitCut cut = {});

// "yy-mm-dd" of an 8-character "yyyymmdd"; empty for a text of another length.
std::string HKExpiryText(std::string_view yyyymmdd);
// A snapshot total: a low word with its top bit set carries the other 31
// bits in units of 10,000; otherwise the total as it stands.
int64_t HKSnapshotTotal(int64_t total);
// A quote cell's text read as a number; 0 when it holds none.
double HKCellNumber(std::string_view text);
