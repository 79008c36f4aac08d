#pragma once
// A store of a few instruments with known short names and initials, for the
// code entry box and the keyboard wizard.
#include <string>
#include <vector>

#include "market/tests/StoreFixture.h"
#include "platform/ui/TestSupport.h"

// Market, code, short name, full name, initials.
inline std::string SearchInstrument(const std::string& code, const std::string& shortName, const std::string& fullName,
                                    const std::string& initials) {
    return InstrumentLine({"SHFE", "SHFE", code, shortName, fullName, "2", initials, "9:00-11:30|13:30-15:00", "", "",
                           "1", "", "", "", "", ""});
}

class CodeSearchFixture : public StoreFixture {
protected:
    void SetUp() override {
        platform::ui::EnsureTestApplication();
        ASSERT_GE(LoadOneExchange(Instruments()), 0);
    }
    virtual std::vector<std::string> Instruments() const {
        return {
            SearchInstrument("AU01", "沪金", "黄金主力", "HJZL"),   SearchInstrument("CU01", "沪铜", "铜主力", "TZL"),
            SearchInstrument("CUX1", "CU指数", "铜指数", "TZS"),   SearchInstrument("XEU", "XEU   ", "欧元", "OY"),
            SearchInstrument("MA01", "甲醇", "甲醇主力", "JCMA"),  SearchInstrument("MA02", "马来棕榈", "马来棕榈油", "MLZLY"),
        };
    }
};
