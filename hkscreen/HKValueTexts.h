#pragma once
// The number texts of the Hong Kong value pane and the warrant measures it
// shows: plain functions, so the pane's rows are tested without a window.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "hkscreen/KelmLook.h"

// Quantities: "0" when not above 0; by the digits of the whole value,
// 10 or more B (10^9), 7 to 9 M, 4 to 6 K, each with 2 trimmed decimals,
// else the integer itself (2.5K, 10M, 999).
std::string HKUnitText(double value);
// "yymmdd" of an 8-character "yyyymmdd" as "yy-mm-dd"; empty otherwise.
std::string HKExpiryText(std::string_view yyyymmdd);
// A snapshot total: a low word with its top bit set carries the other 31
// bits in units of 10,000; otherwise the value as it stands.
double HKSnapshotTotal(int64_t total);

// W is the warrant's last price, U the linked security's, R the conversion
// ratio, S the strike and V the base value; each is 0 when its condition fails.
double HKWarrantGearing(double w, double u, double r);
double HKWarrantPremium(char type, double w, double u, double r, double v);
double HKContractMoneyness(char type, double s, double u);

// What the value pane's nine rows are made of.
struct HKValueNumbers {
    int kind = 0;  // 0 share, 1 warrant, 2 callable bull/bear contract
    float previousClose = 0, high = 0, low = 0;
    double totalVolume = 0, totalAmount = 0;
    float week52High = 0, week52Low = 0, day30High = 0, day30Low = 0;
    float pe = 0, yield = 0, shareCapital = 0, marketValue = 0, earnings = 0, dividend = 0;
    float premium = 0, hedgeValue = 0, gearing = 0, impliedVolatility = 0;
    float conversionRatio = 0, outstanding = 0, strike = 0, moneyness = 0, callPrice = 0;
    std::string expiry = "-";
    // Quote cells 20 (change), 3 (open) and 6 (previous close).
    std::string changeCell, openCell, previousCloseCell;
};

inline constexpr int kValueRowCount = 9;
using HKValueRowTexts = std::array<std::string, kValueRowCount>;

// Writes rows 0 to 8 of the numbers' kind. A quote cell that is empty or a
// single blank leaves its row's text as it was, as do the halves a kind
// does not show.
void FillValueRows(const HKValueNumbers& numbers, HKValueRowTexts& left, HKValueRowTexts& right);
// Whether a kind shows the left text of a row (rows 5 and 6 of a warrant,
// 5 and 8 of a contract, and row 0's right, show one text only).
bool ValueRowShowsLeft(int kind, int row);
bool ValueRowShowsRight(int kind, int row);
