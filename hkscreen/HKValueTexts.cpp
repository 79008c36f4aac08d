/*
 * Fills the left and right text columns of a quote's value rows and computes the warrant figures
 * shown there. FillValueRows writes the first four rows directly and takes the rest from a table
 * chosen by kind, where each half names a number and the form to print it in. The ValueRowShows
 * functions read the same layout, so a caller can tell which halves are in use.
 */
#include "hkscreen/HKValueTexts.h"

#include <cstdio>
#include <string>

namespace {

std::string Printed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Whole numbers pass untouched, so "100" keeps its zeros; "2.50" becomes "2.5", "3.00" becomes
// "3", and a negative zero loses its sign.
std::string Trimmed(std::string text) {
    if (text.find('.') == std::string::npos) return text == "-0" ? "0" : text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

enum class Form { None, Whole, Two, Three, Unit, Expiry };

// The member pointer is null for the None and Expiry forms, which take no number from it; Put
// checks it before use.
struct Half {
    float HKValueNumbers::*value;
    Form form;
};

// One table row. A kind's five entries stand for rows 4 to 8, so the index is the row less 4.
struct RowForm {
    Half left;
    Half right;
};

constexpr Half kNone{nullptr, Form::None};

// Rows 4 to 8 of each kind.
constexpr RowForm kKindRows[3][5] = {
    {{{&HKValueNumbers::week52High, Form::Three}, {&HKValueNumbers::week52Low, Form::Three}},
     {{&HKValueNumbers::day30High, Form::Three}, {&HKValueNumbers::day30Low, Form::Three}},
     {{&HKValueNumbers::pe, Form::Two}, {&HKValueNumbers::yield, Form::Two}},
     {{&HKValueNumbers::shareCapital, Form::Unit}, {&HKValueNumbers::marketValue, Form::Unit}},
     {{&HKValueNumbers::earnings, Form::Three}, {&HKValueNumbers::dividend, Form::Three}}},
    {{{&HKValueNumbers::premium, Form::Two}, {&HKValueNumbers::hedgeValue, Form::Three}},
     {kNone, {&HKValueNumbers::gearing, Form::Two}},
     {kNone, {&HKValueNumbers::impliedVolatility, Form::Three}},
     {{&HKValueNumbers::conversionRatio, Form::Whole}, {&HKValueNumbers::outstanding, Form::Unit}},
     {{&HKValueNumbers::strike, Form::Three}, {nullptr, Form::Expiry}}},
    {{{&HKValueNumbers::premium, Form::Two}, {&HKValueNumbers::moneyness, Form::Two}},
     {kNone, {&HKValueNumbers::gearing, Form::Two}},
     {{&HKValueNumbers::conversionRatio, Form::Whole}, {&HKValueNumbers::outstanding, Form::Unit}},
     {{&HKValueNumbers::strike, Form::Three}, {&HKValueNumbers::callPrice, Form::Three}},
     {kNone, {nullptr, Form::Expiry}}},
};

// Unknown kinds fall back to the first table, which keeps the lookup within its three entries.
int KindIndex(int kind) { return kind == 1 || kind == 2 ? kind : 0; }

void Put(const HKValueNumbers& numbers, const Half& half, std::string& text) {
    const double value = half.value ? numbers.*(half.value) : 0.0;
    switch (half.form) {
    // Leaves the text as it was; a caller that reuses its texts must consult ValueRowShowsLeft to
    // avoid showing an old one.
    case Form::None: return;
    case Form::Whole: text = HKFixedText(value, 0); return;
    case Form::Two: text = HKFixedText(value, 2); return;
    case Form::Three: text = HKFixedText(value, 3); return;
    case Form::Unit: text = HKUnitText(value); return;
    case Form::Expiry: text = HKExpiryText(numbers.expiry); return;
    }
}

void PutCell(const std::string& cell, std::string& text) {
    // A blank cell keeps the text already there, so a value once shown is not wiped by an update
    // without one.
    if (!cell.empty() && cell != " ") text = cell;
}

}  // namespace

std::string HKUnitText(double value) {
    if (!(value > 0)) return "0";
    // Digits are counted after rounding, so 999.6 counts as 1000 and becomes "1K". 12345678 has 8
    // digits and becomes "12.35M".
    const size_t digits = Printed(value, 0).size();
    struct Cut {
        size_t digits;
        double divisor;
        const char* letter;
    };
    static constexpr Cut kCuts[] = {{10, 1e9, "B"}, {7, 1e6, "M"}, {4, 1e3, "K"}};
    for (const Cut& cut : kCuts)
        if (digits >= cut.digits) return Trimmed(Printed(value / cut.divisor, 2)) + cut.letter;
    return std::to_string(static_cast<long long>(value));
}

std::string HKExpiryText(std::string_view yyyymmdd) {
    if (yyyymmdd.size() != 8) return {};
    return std::string(yyyymmdd.substr(2, 2)) + "-" + std::string(yyyymmdd.substr(4, 2)) + "-" +
           std::string(yyyymmdd.substr(6, 2));
}

double HKSnapshotTotal(int64_t total) {
    // The top bit of the low word marks a total kept in units of 10,000: 0x80000005 gives 50000.
    // The high word is then left out.
    const uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(total) & 0xFFFFFFFFu);
    if (low & 0x80000000u) return static_cast<double>(low & 0x7FFFFFFFu) * 10000.0;
    return static_cast<double>(total);
}

double HKWarrantGearing(double w, double u, double r) {
    // Both divisors must be above 0; the negated tests turn NaN away as well. With u 50, w 2 and r
    // 10 the result is 50 / 0.2 = 250.
    if (!(r > 0) || !(w > 0)) return 0;
    return u / (w / r);
}

// NOTE: the goods tables write a put named by the report file as 'p'; it is
// a put like 'P'.
bool IsPutLetter(char type) { return type == 'B' || type == 'P' || type == 'p'; }

// The result is in percent. With w 2, r 10 and u 50, a put at v 48 gives (50 + 0.2 - 48) / 50 *
// 100 = 4.4, and a call at v 52 gives 4.4 too. Other letters give 0.
double HKWarrantPremium(char type, double w, double u, double r, double v) {
    if (!(r > 0)) return 0;
    if (IsPutLetter(type)) return u > 0 ? (u + w / r - v) / u * 100 : 0;
    // NOTE: a call's premium needs the linked price above 1, not merely above 0.
    if (type == 'C' || type == 'M') return u > 1 ? ((w / r + v) / u - 1) * 100 : 0;
    return 0;
}

// A fraction, not a percentage, with opposite signs for the two sides: s 100 and u 90 give 0.1 for
// a put and -0.1 for a call.
double HKContractMoneyness(char type, double s, double u) {
    if (!(s > 0)) return 0;
    if (IsPutLetter(type)) return (s - u) / s;
    if (type == 'C' || type == 'M') return (u - s) / s;
    return 0;
}

bool ValueRowShowsLeft(int kind, int row) {
    // Also keeps row - 4 from going negative. The table ends at row 8, so a higher row must not be
    // passed.
    if (row < 4) return true;
    return kKindRows[KindIndex(kind)][row - 4].left.form != Form::None;
}

// Row 0 has only a left text, as FillValueRows writes no right one for it.
bool ValueRowShowsRight(int, int row) { return row != 0; }

void FillValueRows(const HKValueNumbers& numbers, HKValueRowTexts& left, HKValueRowTexts& right) {
    PutCell(numbers.changeCell, left[0]);
    PutCell(numbers.openCell, left[1]);
    PutCell(numbers.previousCloseCell, right[1]);
    // Rows 2 and 3 are always rewritten, with "0" for a zero number, unlike the cell texts above.
    left[2] = HKUnitText(numbers.totalVolume);
    right[2] = HKUnitText(numbers.totalAmount);
    left[3] = HKFixedText(numbers.high, 3);
    right[3] = HKFixedText(numbers.low, 3);
    const auto& rows = kKindRows[KindIndex(numbers.kind)];
    // Relies on kValueRowCount being at most 9, the four fixed rows plus the table's five.
    for (int row = 4; row < kValueRowCount; ++row) {
        Put(numbers, rows[row - 4].left, left[static_cast<size_t>(row)]);
        Put(numbers, rows[row - 4].right, right[static_cast<size_t>(row)]);
    }
}
