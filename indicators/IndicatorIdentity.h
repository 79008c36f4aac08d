#pragma once
// Who an indicator is to a person, from its row in the indicator table
// (indicators/IndicatorTraits.cpp), which also gives how the chart computes
// and draws it: so a new indicator is that row, its formula and its page of
// the parameter sheet.
#include <cstdint>
#include <span>

#include "market/IndicatorId.h"

// The name the lists show (GBK), the key the keyboard wizard matches and
// the text it shows (none: ""), the item of the chart's indicator menu and
// its command (none: "" and 0), the line the pace log writes when the
// command runs (null: none), whether the command first checks that the
// current pane may hold the indicator, whether it first keeps the page for
// the back command, and whether the indicator stands only in the price pane.
struct IndicatorIdentity {
    const char* listName = "";
    const char* wizardKey = "";
    const char* wizardText = "";
    const char* menuLabel = "";
    uint32_t menuCommand = 0;
    const char* trail = nullptr;
    bool paneChecked = false;
    bool keepsHistory = false;
    bool pricePaneOnly = false;
    int id = -1;  // set by the row
};

// The identity of an indicator id; null for an id that is no indicator.
const IndicatorIdentity* IdentityOf(int id);
// Every indicator's, in id order: the chart's menu lists those with a command.
std::span<const IndicatorIdentity> AllIndicatorIdentities();
