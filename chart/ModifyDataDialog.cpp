/*
 * Lets a user correct or delete one record of a price series, either a bar or a tick. The record
 * is shown as texts, and on acceptance OnOK reads the fields back and CheckBarEdit parses them
 * into both a bar and a tick, or names the field to fix. Accepting only leaves the outcome in
 * m_result, whereas OnDelete erases from the series itself; the dialog's end code tells the two
 * apart. Prices are held as integers scaled by the instrument's decimals, so the same decimals
 * must be used for showing and parsing. The index searches rely on series in ascending date order.
 */
#include "chart/ModifyDataDialog.h"

#include <cstdio>
#include <limits>

#include "chart/ChartFormats.h"
#include "common/controls/DialogSkin.h"
#include "common/controls/PromptMessage.h"
#include "feed/ConverterStartup.h"
#include "market/DateRoutines.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"

using namespace platform::ui;

namespace {

constexpr const char* kBadForm = "输入数据格式无效,请重新输入";
constexpr const char* kBadDate = "输入日期无效,请重新输入";
constexpr int64_t kPriceMaximum = std::numeric_limits<int32_t>::max();
constexpr int64_t kWholeMaximum = std::numeric_limits<int64_t>::max();

bool AllDigits(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Digits into a value, refusing what does not fit under `maximum`.
std::optional<int64_t> DigitsValue(const std::string& digits, int64_t maximum) {
    // The test runs before the multiplication so that nothing overflows. With maximum 2147483647
    // and 214748364 read so far, a 7 is accepted because (maximum - 7) / 10 is 214748364, while an
    // 8 lowers the limit to 214748363 and is refused. The caller has already made sure of digits;
    // an empty text gives 0.
    int64_t value = 0;
    for (char c : digits) {
        const int digit = c - '0';
        if (value > (maximum - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::string RangeMessage(const std::string& upper, const std::string& lower) {
    std::string text = "输入数据应介于%1和%2之间,请重新输入";
    text.replace(text.find("%1"), 2, upper);
    text.replace(text.find("%2"), 2, lower);
    return text;
}

int DaysOf(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

// A part of the date: one to four digits.
bool TakePart(const std::string& text, size_t& at, int& value, size_t maxDigits) {
    const size_t start = at;
    value = 0;
    // Stopping at maxDigits makes an overlong part fail at the next separator: in "2024.123.5" the
    // month takes 12, and TakeDot then meets the 3.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < maxDigits)
        value = value * 10 + (text[at++] - '0');
    return at > start;
}

bool TakeDot(const std::string& text, size_t& at) {
    if (at >= text.size() || text[at] != '.') return false;
    ++at;
    return true;
}

std::string Padded(int value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Negative when the first date is the earlier one, the sign BinarySearch expects with the record
// first and the key second.
int CompareDates(int y1, int m1, int d1, int y2, int m2, int d2) {
    if (y1 != y2) return y1 < y2 ? -1 : 1;
    if (m1 != m2) return m1 < m2 ? -1 : 1;
    if (d1 != d2) return d1 < d2 ? -1 : 1;
    return 0;
}

// Low bound 0, high the last index; `compare` answers the middle record against the key.
template <class Compare>
bool BinarySearch(int count, Compare compare, int& index) {
    // Needs ascending records; among equal ones it returns whichever the halving meets first, not
    // necessarily the first in the series.
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = compare(middle);
        if (order == 0) {
            index = middle;
            return true;
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    // On a miss low is where the key would be inserted. Records of days 1, 3 and 5 searched for
    // day 4 give 2; an empty series gives 0.
    index = low;
    return false;
}

}  // namespace

// A sign, a lone or trailing point, a second point and other non-digits are refused, but the whole
// part may be missing. With two decimals "12.5" becomes "12" and "50", joined and read as 1250,
// and ".5" becomes 50.
std::optional<int64_t> ParseScaledField(const std::string& text, int decimals, int64_t maximum) {
    if (text.empty() || text.back() == '.') return std::nullopt;
    const size_t point = text.find('.');
    if (point != std::string::npos && text.find('.', point + 1) != std::string::npos) return std::nullopt;
    const std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    if (!AllDigits(whole) || !AllDigits(fraction)) return std::nullopt;
    // NOTE: more decimals than the instrument has are refused, never cut or
    // stored scaled wrong.
    if (static_cast<int>(fraction.size()) > decimals) return std::nullopt;
    // The check above keeps this subtraction from wrapping, as both sides are unsigned.
    fraction.append(static_cast<size_t>(decimals) - fraction.size(), '0');
    return DigitsValue(whole + fraction, maximum);
}

std::optional<EditedDate> ParseEditedDate(const std::string& text, bool tickMode) {
    EditedDate d;
    size_t at = 0;
    if (!TakePart(text, at, d.year, 4) || !TakeDot(text, at) || !TakePart(text, at, d.month, 2) ||
        !TakeDot(text, at) || !TakePart(text, at, d.day, 2))
        return std::nullopt;
    // A tick needs all six parts and nothing after them. A bar stops at the day: whatever follows
    // a further dot, such as the hour and minute BarEditTextsOf can add, is ignored.
    if (tickMode) {
        if (!TakeDot(text, at) || !TakePart(text, at, d.hour, 2) || !TakeDot(text, at) ||
            !TakePart(text, at, d.minute, 2) || !TakeDot(text, at) || !TakePart(text, at, d.second, 2) ||
            at != text.size() || d.hour > 23 || d.minute > 59 || d.second > 59)
            return std::nullopt;
    } else if (at != text.size() && text[at] != '.') {
        return std::nullopt;
    }
    // The month is checked before DaysOf uses it as a table index; || stops at the first failure.
    if (d.year < 1980 || d.year > 2099 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysOf(d.year, d.month))
        return std::nullopt;
    return d;
}

BarEditResult CheckBarEdit(const BarEditTexts& texts, int decimals, bool tickMode) {
    BarEditResult result;
    struct Field {
        uint32_t id;
        const std::string* text;
        int decimals;
        int64_t maximum;
        int64_t value = 0;
    };
    Field volume{CModify_Data_Dialog::kVolume, &texts.volume, 0, kWholeMaximum};
    Field amount{CModify_Data_Dialog::kAmount, &texts.amount, 0, kWholeMaximum};
    Field high{CModify_Data_Dialog::kHigh, &texts.high, decimals, kPriceMaximum};
    Field low{CModify_Data_Dialog::kLow, &texts.low, decimals, kPriceMaximum};
    Field open{CModify_Data_Dialog::kOpen, &texts.open, decimals, kPriceMaximum};
    Field close{CModify_Data_Dialog::kClose, &texts.close, decimals, kPriceMaximum};
    // A tick has only its price (the close field); the disabled fields are not read.
    std::vector<Field*> order = tickMode ? std::vector<Field*>{&volume, &amount, &close}
                                         : std::vector<Field*>{&volume, &amount, &high, &low, &open, &close};
    auto fail = [&result](uint32_t field, std::string message) {
        result.field = field;
        result.message = std::move(message);
        return result;
    };
    // High and low are parsed before the fields they limit; reordering the list would test against
    // values still at 0.
    for (Field* field : order) {
        const std::optional<int64_t> value = ParseScaledField(*field->text, field->decimals, field->maximum);
        if (!value) return fail(field->id, kBadForm);
        field->value = *value;
        // A tick has no range to test: high and low were not read and stay 0.
        if (tickMode) continue;
        // Low lies between 0 and high; open and close between low and high.
        const Field* lower = field == &low ? nullptr : &low;
        const bool ranged = field == &low || field == &open || field == &close;
        if (!ranged) continue;
        const int64_t bottom = lower ? lower->value : 0;
        const int64_t top = high.value;
        // With high and the lower bound both 0 there is no usable range, so the value is let
        // through.
        if (bottom == 0 && top == 0) continue;
        // For high 12.50 and low 12.00 with two decimals, the close must parse to 1200 to 1250;
        // the message quotes the limits as typed, not the scaled numbers.
        if (field->value < bottom || field->value > top)
            return fail(field->id, RangeMessage(*high.text, lower ? *lower->text : "0"));
    }
    const std::optional<EditedDate> date = ParseEditedDate(texts.date, tickMode);
    if (!date) return fail(CModify_Data_Dialog::kDate, kBadDate);
    result.date = *date;
    // Set only once every field read and the date have passed, so callers must test it before
    // using the records.
    result.ok = true;
    stock& bar = result.bar;
    bar.year = static_cast<int16_t>(date->year);
    bar.month = static_cast<uint8_t>(date->month);
    bar.day = static_cast<uint8_t>(date->day);
    // The cast cannot lose digits, because prices were parsed against kPriceMaximum. In tick mode
    // open, high and low are 0 here.
    bar.open = static_cast<int32_t>(open.value);
    bar.high = static_cast<int32_t>(high.value);
    bar.low = static_cast<int32_t>(low.value);
    bar.close = static_cast<int32_t>(close.value);
    bar.volume = volume.value;
    bar.amount = amount.value;
    TIK& tick = result.tick;
    tick.year = bar.year;
    tick.month = bar.month;
    tick.day = bar.day;
    tick.hour = static_cast<uint8_t>(date->hour);
    tick.minute = static_cast<uint8_t>(date->minute);
    tick.second = static_cast<uint8_t>(date->second);
    tick.price = bar.close;
    tick.volume = volume.value;
    tick.amount = amount.value;
    return result;
}

BarEditTexts BarEditTextsOf(const stock& bar, int decimals, bool withTime) {
    BarEditTexts texts;
    texts.date = std::to_string(bar.year) + "." + std::to_string(bar.month) + "." + std::to_string(bar.day);
    if (withTime) texts.date += "." + std::to_string(bar.hour) + "." + Padded(bar.minute, "%d");
    texts.open = FormatScaledPrice(bar.open, decimals);
    texts.high = FormatScaledPrice(bar.high, decimals);
    texts.low = FormatScaledPrice(bar.low, decimals);
    texts.close = FormatScaledPrice(bar.close, decimals);
    texts.volume = std::to_string(bar.volume);
    texts.amount = std::to_string(bar.amount);
    texts.holding = std::to_string(bar.openInterest);
    return texts;
}

BarEditTexts BarEditTextsOf(const TIK& tick, int decimals) {
    BarEditTexts texts;
    texts.date = std::to_string(tick.year) + "." + std::to_string(tick.month) + "." + std::to_string(tick.day) + "." +
                 std::to_string(tick.hour) + "." + std::to_string(tick.minute) + "." + std::to_string(tick.second);
    // A tick's single price goes in the close field; open, high and low are left unset, matching
    // the fields OnInitDialog disables.
    texts.close = FormatScaledPrice(tick.price, decimals);
    texts.volume = std::to_string(tick.volume);
    texts.amount = std::to_string(tick.amount);
    texts.holding = std::to_string(tick.holding);
    return texts;
}

bool FindBarIndex(const BarSeries& bars, const EditedDate& date, int& index) {
    return BinarySearch(
        static_cast<int>(bars.size()),
        [&](int i) {
            const stock& bar = bars[static_cast<size_t>(i)];
            // Only the day counts, so several bars of one day compare equal.
            return CompareDates(bar.year, bar.month, bar.day, date.year, date.month, date.day);
        },
        index);
}

bool FindTikIndex(const TikSeries& ticks, const EditedDate& date, int& index) {
    return BinarySearch(
        static_cast<int>(ticks.size()),
        [&](int i) {
            const TIK& tick = ticks[static_cast<size_t>(i)];
            if (const int order = CompareDates(tick.year, tick.month, tick.day, date.year, date.month, date.day))
                return order;
            // Times are compared as seconds of the day: 09:30:15 is 34215.
            const int own = tick.hour * 3600 + tick.minute * 60 + tick.second;
            const int key = date.hour * 3600 + date.minute * 60 + date.second;
            return own == key ? 0 : own < key ? -1 : 1;
        },
        index);
}

DialogTemplate CModify_Data_Dialog::EditTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "数据修改对话框";
    t.fontPoints = 10;
    t.width = 166;
    t.height = 182;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const uint32_t edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    // Confirm and save share the left place, as OnInitDialog shows only one of them; it also moves
    // the buttons, so their positions here are provisional. The holding label has its own id
    // because it must be found again to be hidden, unlike the labels sharing 0xFFFF.
    t.items = {
        {ControlKind::Static, 0xFFFF, "日期:", 14, 19, 34, 10, label},
        {ControlKind::Edit, kDate, "", 50, 17, 90, 12, edit},
        {ControlKind::Static, 0xFFFF, "开盘价:", 14, 36, 34, 10, label},
        {ControlKind::Edit, kOpen, "", 50, 34, 90, 12, edit},
        {ControlKind::Static, 0xFFFF, "最高价:", 14, 51, 34, 10, label},
        {ControlKind::Edit, kHigh, "", 50, 49, 90, 12, edit},
        {ControlKind::Static, 0xFFFF, "最低价:", 14, 66, 34, 10, label},
        {ControlKind::Edit, kLow, "", 50, 64, 90, 12, edit},
        {ControlKind::Static, 0xFFFF, "收盘价:", 14, 82, 34, 10, label},
        {ControlKind::Edit, kClose, "", 50, 80, 90, 12, edit},
        {ControlKind::Static, 0xFFFF, "额/仓:", 14, 99, 34, 10, label},
        {ControlKind::Edit, kAmount, "", 50, 97, 90, 12, edit},
        {ControlKind::Static, 0xFFFF, "成交量:", 14, 116, 34, 10, label},
        {ControlKind::Edit, kVolume, "", 50, 114, 90, 12, edit},
        {ControlKind::Static, kHoldingLabel, "总持仓:", 14, 137, 34, 10, label},
        {ControlKind::Edit, kHolding, "", 50, 135, 90, 14, edit},
        {ControlKind::Button, kConfirm, "确认", 14, 157, 33, 13, button},
        {ControlKind::Button, kSave, "保存", 14, 162, 33, 13, button},
        {ControlKind::Button, kCancel, "取消", 63, 162, 33, 13, button},
        {ControlKind::Button, kDelete, "删除", 115, 162, 33, 13, button},
    };
    return t;
}

void CFilteredEdit::OnChar(uint32_t character, uint32_t repeatCount, uint32_t flags) {
    // Backspace edits; Ctrl+A selects the whole field; Tab, Enter and Esc
    // belong to the dialog.
    constexpr std::string_view kPassed = "\b\x01\t\r\x1b";
    const char typed = static_cast<char>(character);
    // The range test has to accompany the cast, which keeps only the low byte: U+0130 would
    // otherwise turn into "0" and pass the filter.
    if (character < 0x80 && (m_allowed.find(typed) != std::string_view::npos ||
                             kPassed.find(typed) != std::string_view::npos))
        return Edit::OnChar(character, repeatCount, flags);
    MessageBeep();
}

CModify_Data_Dialog::CModify_Data_Dialog() : Dialog(EditTemplate(), nullptr) {
    BindControl(kDate, m_editDate);
    BindControl(kOpen, m_editOpen);
    BindControl(kHigh, m_editHigh);
    BindControl(kLow, m_editLow);
    BindControl(kClose, m_editClose);
    BindControl(kAmount, m_editAmount);
    BindControl(kVolume, m_editVolume);
    BindControl(kConfirm, m_btnConfirm);
    BindControl(kSave, m_btnSave);
    BindControl(kCancel, m_btnCancel);
    BindControl(kDelete, m_btnDelete);
}

// With save true the control texts go into m_texts, with false the other way round.
void CModify_Data_Dialog::ExchangeFields(bool save) {
    ExchangeTexts({{kDate, m_texts.date}, {kOpen, m_texts.open}, {kHigh, m_texts.high}, {kLow, m_texts.low},
                   {kClose, m_texts.close}, {kAmount, m_texts.amount}, {kVolume, m_texts.volume},
                   {kHolding, m_texts.holding}},
                  save);
}

bool CModify_Data_Dialog::OnInitDialog() {
    Dialog::OnInitDialog();
    if (m_bTickMode)
        for (uint32_t id : {kOpen, kHigh, kLow})
            if (Window* field = Item(id)) field->Enable(false);
    // Receiver kind 5 keeps no series files: it confirms, the others save.
    const bool confirms = g_nReceiverMode.load() == 5;
    (confirms ? m_btnSave : m_btnConfirm).Show(ShowCommand::Hide);
    CBitmapButton& accept = confirms ? m_btnConfirm : m_btnSave;
    const Rect client = ClientRect();
    // The row is laid out from the right edge: buttons 85 wide, gaps of 6 and a margin of 10. In a
    // client 400 wide they start at 123, 214 and 305.
    accept.Move(Rect::FromSize(client.Width() - 277, client.Height() - 30, 85, 24));
    m_btnCancel.Move(Rect::FromSize(client.Width() - 186, client.Height() - 30, 85, 24));
    m_btnDelete.Move(Rect::FromSize(client.Width() - 95, client.Height() - 30, 85, 24));
    if (confirms)
        m_btnConfirm.LoadBitmaps(565, 566);
    else
        m_btnSave.LoadBitmaps(590, 591);
    m_btnCancel.LoadBitmaps(562, 563);
    m_btnDelete.LoadBitmaps(594, 595);
    const bool holding = m_nCommodityType == 7;
    for (uint32_t id : {kHolding, kHoldingLabel})
        if (Window* field = Item(id)) field->Show(holding ? ShowCommand::Show : ShowCommand::Hide);
    // Fills the fields from m_texts, which therefore has to be set before the dialog opens.
    ExchangeFields(false);
    return true;
}

void CModify_Data_Dialog::OnOK() {
    ExchangeFields(true);
    m_result = CheckBarEdit(m_texts, m_nDecimals, m_bTickMode);
    // On failure the dialog stays open with the typed texts; focus moves after the message has
    // been shown, straight to the field CheckBarEdit named.
    if (!m_result.ok) {
        PromptMessage(m_result.message, {});
        if (Window* field = Item(m_result.field)) field->SetFocus();
        return;
    }
    EndDialog(IDOK);
}

void CModify_Data_Dialog::OnDelete() {
    if (PromptChoice("确定要删除吗?", "警告") != IDOK) return;
    // A missing series counts as 0 records, so the test below also keeps the erase from going
    // through a null pointer. The last remaining record is never deleted.
    const size_t count = m_bTickMode ? (m_pTicks ? m_pTicks->size() : 0) : (m_pBars ? m_pBars->size() : 0);
    if (count <= 1) {
        PromptMessage("仅一个数据,不能被删除");
        return;
    }
    // An index outside the series changes nothing and leaves the dialog open.
    if (m_nRecord < 0 || static_cast<size_t>(m_nRecord) >= count) return;
    if (m_bTickMode)
        m_pTicks->erase(m_pTicks->begin() + m_nRecord);
    else
        m_pBars->erase(m_pBars->begin() + m_nRecord);
    EndDialog(kDeleted);
}

bool CModify_Data_Dialog::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case kConfirm:
    case kSave: OnOK(); return true;
    case kCancel: OnCancel(); return true;
    case kDelete: OnDelete(); return true;
    default: return Dialog::OnCommand(id, notifyCode);
    }
}

bool CModify_Data_Dialog::OnEraseBackground(DeviceContext& dc) {
    const Rect client = ClientRect();
    dc.FillSolidRect(client, Rgb(255, 255, 255));
    // The top strip is drawn only when the bottom bar call succeeds; otherwise the plain white
    // fill remains there.
    if (StretchSkinImage(dc, "IMAGE\\DlgBkg\\bottom_bar_bg.bmp", SkinBottomBarRect(client)))
        StretchSkinImage(dc, "IMAGE\\DlgBkg\\cycle_dlg_BG.bmp", Rect{3, 3, client.right - 3, 26});
    // Reports the background as done so that no default erase paints over it.
    return true;
}
