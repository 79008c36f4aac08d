#pragma once
// The bar and tick edit dialog (template 197): the record under the
// crosshair with its date, prices, amount or open interest, volume and
// total holding; confirm or save checks what was typed, delete removes the
// record. The checks and the searches are free functions the chart and the
// tests use too.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/controls/BitmapButton.h"
#include "market/CycleAggregation.h"
#include "market/DrawViewInfo.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

// A number typed into a field, scaled by 10^decimals: at most one ".", not
// ending with it, digits only, no more decimals than `decimals`, and within
// `maximum` once scaled. Nothing when the text is refused.
std::optional<int64_t> ParseScaledField(const std::string& text, int decimals, int64_t maximum);

// The date of the edit: year.month.day, in tick mode also
// .hour.minute.second; year 1980 to 2099, a day of the month. In bar mode
// the day may be followed by "." and text that is ignored.
struct EditedDate {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
std::optional<EditedDate> ParseEditedDate(const std::string& text, bool tickMode);

// The texts of the dialog's fields.
struct BarEditTexts {
    std::string date, open, high, low, close, amount, volume, holding;
};
// The record the texts give, checked in the dialog's order (volume, amount,
// high, low, open, close, then the date); on failure the first message and
// the id of the field at fault.
struct BarEditResult {
    bool ok = false;
    stock bar{};
    TIK tick{};
    EditedDate date;
    std::string message;
    uint32_t field = 0;
};
BarEditResult CheckBarEdit(const BarEditTexts& texts, int decimals, bool tickMode);

// The record's texts as the dialog shows them: prices with the decimals,
// whole volumes and amounts, the date without leading zeros.
BarEditTexts BarEditTextsOf(const stock& bar, int decimals, bool withTime);
BarEditTexts BarEditTextsOf(const TIK& tick, int decimals);

// Binary searches for a date (and time): true on a match; `index` is the
// match or the place a record of that moment goes.
bool FindBarIndex(const BarSeries& bars, const EditedDate& date, int& index);
bool FindTikIndex(const TikSeries& ticks, const EditedDate& date, int& index);

// A field that takes only the characters it allows (and the keys that edit
// or leave it) and beeps at any other.
class CFilteredEdit : public platform::ui::Edit {
public:
    explicit CFilteredEdit(std::string_view allowed) : m_allowed(allowed) {}

protected:
    void OnChar(uint32_t character, uint32_t repeatCount, uint32_t flags) override;

private:
    std::string_view m_allowed;
};

class CModify_Data_Dialog : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 197;
    static constexpr uint32_t kDate = 1000;
    static constexpr uint32_t kOpen = 1003;
    static constexpr uint32_t kHigh = 1004;
    static constexpr uint32_t kLow = 1005;
    static constexpr uint32_t kClose = 1006;
    static constexpr uint32_t kAmount = 1007;
    static constexpr uint32_t kVolume = 1008;
    static constexpr uint32_t kHolding = 1401;
    static constexpr uint32_t kHoldingLabel = 1402;
    static constexpr uint32_t kConfirm = 1009;
    static constexpr uint32_t kSave = 1102;
    static constexpr uint32_t kCancel = 1011;
    static constexpr uint32_t kDelete = 32814;
    static constexpr int kDeleted = 18;

    CModify_Data_Dialog();
    static platform::ui::DialogTemplate EditTemplate();

    // Set by the chart before the dialog runs.
    BarEditTexts m_texts;
    bool m_bTickMode = false;
    int m_nCommodityType = 0;
    int m_nDecimals = 2;
    // The series the delete button removes from, and the record's index.
    BarSeries* m_pBars = nullptr;
    TikSeries* m_pTicks = nullptr;
    int m_nRecord = -1;
    // After OK: the record and its date.
    BarEditResult m_result;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;

private:
    void OnDelete();
    void ExchangeFields(bool save);

    CBitmapButton m_btnConfirm, m_btnSave, m_btnCancel, m_btnDelete;
    CFilteredEdit m_editDate{kNumberCharacters}, m_editOpen{kNumberCharacters}, m_editHigh{kNumberCharacters},
        m_editLow{kNumberCharacters}, m_editClose{kNumberCharacters};
    CFilteredEdit m_editAmount{kDigits}, m_editVolume{kDigits};
    static constexpr std::string_view kDigits = "0123456789";
    static constexpr std::string_view kNumberCharacters = "0123456789.";
};
