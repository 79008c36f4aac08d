/*
 * Edits one indicator's numbers and colours in a skinned property sheet whose page is generated
 * from a table of layouts. InitFromChart copies the parameter file's values and the page colours
 * into a CIndexParamPage; the page shows them and OnKillActive checks the edits and takes them
 * back. OK writes the file and closes the sheet, but the chart itself changes only when ApplyTo is
 * called, and new colours are fetched with ChosenColors. A layout's fields and swatches are
 * matched by position with the page's controls, values and colours, so their order matters
 * throughout.
 */
#include "chart/IndexPropSheet.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/controls/DialogSkin.h"
#include "common/controls/PromptMessage.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/ParameterFileWriter.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StaticControl.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kPageTemplate = 133;
constexpr ColorRef kDarkPageText = Rgb(255, 255, 255);
constexpr ColorRef kDarkPageEdit = Rgb(21, 21, 21);
constexpr int kPageInset = 6;
// The MA page's combos of line i: kind 1171 + 2i, price 1172 + 2i.
constexpr uint32_t kFirstKindCombo = 1171;
// A name's position is the number stored for it: ShowValues selects by value and OnKillActive
// reads the position back. Reordering these names, or the kinds below, would change the meaning of
// stored values.
const char* const kPriceNames[] = {"开", "高", "低", "收"};
const char* const kKindNames[] = {"SMA", "EMA", "WMA"};

uint32_t KindComboId(size_t line) { return kFirstKindCombo + 2 * static_cast<uint32_t>(line); }
uint32_t PriceComboId(size_t line) { return KindComboId(line) + 1; }

// The combo's choice, or `kept` while it has none.
int32_t ChosenOr(const ComboBox& box, int32_t kept) {
    const int chosen = box.GetCurSel();
    return chosen == CB_ERR ? kept : chosen;
}

// The pages by indicator: number fields (labels and edit ids as the sheet
// shows them; a field edits the file value of its index) and colour
// swatches (button ids and the colour-table slot each sets). Fields and
// swatches a page hides (VR's second line, TAPI's outer buttons) are left
// out, so they keep their values; a hidden field that hands the chart a
// value (MASS's second) stays, hidden.
const std::vector<ParameterPageLayout>& PageLayouts() {
    using F = ParameterPageField;
    using C = ParameterPageColor;
    const std::vector<F> none;
    // Several two-number pages share this pair of edits, which change file values 0 and 1 and
    // differ just in their labels.
    auto twoLines = [](const char* first, const char* second) {
        return std::vector<F>{{first, 1108, 0}, {second, 1111, 1}};
    };
    // The two swatches take neighbouring slots: PSY passes 56 and gets 56 and 57.
    auto twoColors = [](const char* first, const char* second, int slot) {
        return std::vector<C>{{first, 1110, slot}, {second, 1109, slot + 1}};
    };
    // The BOLL and BLJTD pages share these swatches, so both set slots 45 to 47. The two tick
    // pages share theirs in the same way.
    const std::vector<C> boll = {{"BLJ上线:", 1133, 46}, {"BLJ中线:", 1134, 45}, {"BLJ下线:", 1135, 47}};
    const std::vector<C> ticks = {{"TIK:", 1091, 52}, {"涨:", 1093, 53}, {"跌:", 1094, 54}, {"平:", 1095, 55}};
    // SAR shares the KDJ page: its D: and K: fields show 3 and go nowhere.
    const PageOwnValue sarUnused{3, 2, 40, false, nullptr};
    // The value starts at 10 and may run from 1 to 1000. Its hidden edit is still filled and
    // checked like the others, and ApplyTo then passes the number to this function, which puts it
    // in the chart.
    const PageOwnValue massSecond{10, 1, 1000, true, [](CDrawViewInfo& chart, int32_t value) {
        chart.m_IndexMASS.m_nParam2 = value;
    }};
    // Both bias pages use these four fields, each with the values of its own indicator's file.
    const std::vector<F> maBias = {{"乖离1天数1:", 1127, 0}, {"乖离1天数2:", 1128, 1}, {"乖离2天数1:", 1131, 2}, {"乖离2天数2:", 1132, 3}};
    // Built once, on the first call, so pointers to its entries stay valid. A field's number is an
    // index into the file, not its place on the page: KDJ shows D: before K: but they edit values
    // 2 and 1. Control ids may repeat between pages but not within one, since controls are bound
    // by id.
    static const std::vector<ParameterPageLayout> kPages = {
        {INDICATOR_MA, "MA:", {{"MA1:", 1064, 0}, {"MA2:", 1016, 1}, {"MA3:", 1017, 2}, {"MA4:", 1018, 3}, {"MA5:", 1019, 4}, {"MA6:", 1020, 5}},
         {{"MA1:", 1077, 10}, {"MA2:", 1008, 11}, {"MA3:", 1009, 12}, {"MA4:", 1078, 13}, {"MA5:", 1010, 14}, {"MA6:", 1011, 15},
          {"涨:", 1012, 7}, {"跌:", 1013, 8}, {"平:", 1090, 9}}, true},
        {INDICATOR_VOL, "VOL:", {{"EMA1:", 1091, 0}, {"EMA2:", 1090, 1}},
         {{"EMA1:", 1089, 21}, {"DEM:", 1088, 22}, {"UP:", 1087, 23}, {"DOWN:", 1086, 24}}},
        {INDICATOR_CASH, "CASH:", {{"EMA1:", 1092, 0}, {"EMA2:", 1093, 1}},
         {{"EMA1:", 1094, 25}, {"DEM:", 1095, 26}, {"UP:", 1096, 27}, {"DOWN:", 1097, 28}}},
        {INDICATOR_RSI, "RSI:", {{"EMA1:", 1098, 0}, {"EMA2:", 1099, 1}, {"EMA3:", 1102, 2}},
         {{"EMA1:", 1100, 33}, {"EMA2:", 1101, 34}, {"EMA3:", 1103, 35}}},
        {INDICATOR_KDJ, "KDJ:", {{"RSV:", 1121, 0}, {"D:", 1446, 2}, {"K:", 1445, 1}}, {{"K:", 1123, 40}, {"D:", 1124, 41}, {"J:", 1125, 42}}, true},
        {INDICATOR_MTM, "MTM:", {{"MTM天数:", 1108, 0}, {"MTM_MA天数:", 1111, 1}}, {{"MTM:", 1110, 36}, {"MTM_MA:", 1109, 37}}, true},
        {INDICATOR_MACD, "MACD:", {{"DEA:", 1074, 0}, {"EMA1:", 1068, 1}, {"EMA2:", 1073, 2}},
         {{"DIF:", 1069, 17}, {"DEM:", 1070, 16}, {"UP:", 1071, 19}, {"DOWN:", 1072, 20}}, true},
        {INDICATOR_BIAS, "BIAS:", {{"BIAS1天数:", 1127, 0}, {"BIAS2天数:", 1128, 1}}, {{"BIAS1:", 1129, 43}, {"BIAS2:", 1130, 44}}},
        {INDICATOR_BOLL, "BLJ:", {{"BLJ天数1:", 1131, 0}, {"BLJ天数2:", 1132, 1}}, boll},
        {INDICATOR_OPEN_CLOSE, "开收盘价:", none, {{"OPEN", 1097, 50}, {"CLOSE", 1098, 51}}, true},
        {INDICATOR_WMS, "WMS:", {{"EMA1天数:", 1112, 0}, {"EMA2天数:", 1113, 1}}, {{"WMS1:", 1114, 38}, {"WMS2:", 1115, 39}}},
        {INDICATOR_DMI, "DMI:", {{"DMI天数:", 1107, 0}},
         {{"+DM:", 1103, 29}, {"-DM:", 1104, 30}, {"ADX:", 1105, 31}, {"ADXR:", 1106, 32}}},
        {INDICATOR_VRSI, "VRSI:", {{"EMA1:", 1116, 0}, {"EMA2:", 1119, 1}}, {{"EMA1:", 1117, 48}, {"EMA2:", 1118, 49}}},
        {INDICATOR_PERCENT_BB, "BB:", {{"BB天数:", 1138, 0}, {"BB参数:", 1139, 1}}, {{"BB:", 1137, 95}}},
        {INDICATOR_PSY, "PSY:", twoLines("PSY天数1", "PSY天数2"), twoColors("PSY颜色1", "PSY颜色2", 56), true},
        {INDICATOR_ARBR, "AR_BR:", twoLines("AR天数", "BR天数"), twoColors("AR颜色", "BR颜色", 58), true},
        {INDICATOR_VR, "VR:", {{"VR天数1", 1108, 0}}, {{"VR颜色1", 1110, 60}}, true},
        {INDICATOR_OBV, "OBV:", twoLines("OBV天数1", "OBV天数2"), twoColors("OBV颜色1", "OBV颜色2", 62), true},
        {INDICATOR_BBI, "BBI:", twoLines("BBI天数1", "BBI天数2"), twoColors("BBI颜色1", "BBI颜色2", 64), true},
        {INDICATOR_SAR, "SAR:", {{"SAR天数", 1121, 0}, {"D:", 1446, kPageOwnValue, sarUnused}, {"K:", 1445, kPageOwnValue, sarUnused}}, {{"SAR颜色1", 1123, 7}, {"SAR颜色2", 1124, 8}, {"SAR颜色3", 1125, 9}}, true},
        {INDICATOR_TOWER, "宝塔线:", none, {{"上升颜色:", 1123, 66}, {"下降颜色:", 1124, 67}, {"相等颜色:", 1125, 68}}},
        {INDICATOR_TAPI, "TAPI:", none, {{"TAPI颜色", 1124, 69}}},
        {INDICATOR_CDP, "CDP:", none,
         {{"CDP颜色:", 1123, 70}, {"AH颜色:", 1124, 71}, {"NH颜色:", 1125, 72}, {"AL颜色:", 1126, 73}, {"NL颜色:", 1127, 74}}},
        {INDICATOR_EXPMA, "EXPMA:", none, {{"EXPMA颜色1:", 1125, 75}, {"EXPMA颜色2:", 1124, 76}}},
        {INDICATOR_DK, "DK:", {{"DK天数1", 1131, 0}, {"DK天数2", 1132, 1}}, {{"DK颜色1", 1133, 77}, {"DK颜色2", 1134, 78}, {"DK颜色3", 1135, 79}}},
        {INDICATOR_MASS, "MASS:", {{"MASS天数1", 1138, 0}, {"BB参数:", 1139, kPageOwnValue, massSecond}}, {{"MASS颜色1", 1137, 80}}},
        {INDICATOR_MIKE, "MIKE:", {{"MIKE天数", 1131, 0}}, {{"通道1颜色", 1133, 81}, {"通道2颜色", 1134, 82}, {"通道3颜色", 1135, 83}}},
        {INDICATOR_CHO, "齐坚指标:", {{"天数1", 1138, 0}, {"天数2", 1139, 1}}, {{"颜色", 1137, 84}}},
        {INDICATOR_SM, "随机动量:", {{"天数", 1138, 0}}, {{"颜色", 1137, 85}}},
        {INDICATOR_SMI, "随机动量指标:", {{"天数", 1138, 0}}, {{"颜色", 1137, 86}}},
        {INDICATOR_ZYP_PRICE, "黑马价线:", none, {{"价线颜色:", 1125, 87}}},
        {INDICATOR_ZYP_VOLUME, "黑马量线:", none, {{"量线颜色:", 1125, 88}}},
        {INDICATOR_OSC, "振荡指标:", {{"天数", 1138, 0}}, {{"颜色", 1137, 89}}},
        {INDICATOR_HOTPOINT, "热点线:", none, {{"热点线颜色:", 1125, 90}}},
        {INDICATOR_MA_BIAS, "乖离:", maBias, {{"乖离颜色1:", 1129, 91}, {"乖离颜色2:", 1130, 92}}, true},
        {INDICATOR_MA_VBIAS, "乖离:", maBias, {{"乖离颜色1:", 1129, 93}, {"乖离颜色2:", 1130, 94}}, true},
        {INDICATOR_KD, "KD:", {{"N:", 1214, 0}, {"N1：", 1215, 1}, {"N2：", 1216, 2}}, {{"K:", 1212, 96}, {"D:", 1213, 97}}, true},
        {INDICATOR_BLJTD, "BLJ:", {{"BLJ天数1:", 1131, 0}, {"BLJ天数2:", 1132, 1}}, boll},
        {INDICATOR_TIK, "TIK:", none, ticks},
        {INDICATOR_TIK_VOLUME, "TIK:", none, ticks},
    };
    return kPages;
}

// Number fields in rows down the left; swatches in rows below them, two
// a row, three on the wider MA page so that its nine fit the sheet.
constexpr int kRowPitch = 15;
struct SwatchGrid {
    int perRow, column, labelWidth;
};
// Columns start at x = 10 and 98 here, and at 10, 83 and 156 in the wide grid. The last wide
// swatch ends at 156 + 44 + 27 = 227, inside the page width of 230.
constexpr SwatchGrid kNarrowGrid{2, 88, 50};
constexpr SwatchGrid kWideGrid{3, 73, 44};

// Lays the page out from top to bottom with y as the running position. VOL has its two fields at
// 35 and 50, the colour heading at 69 and swatch rows at 84 and 99, which gives a height of 99 +
// 15 + 4 = 118.
DialogTemplate PageTemplate(const ParameterPageLayout& layout, size_t choiceLines) {
    DialogTemplate t;
    t.id = kPageTemplate;
    t.caption = "参数设置";
    t.width = choiceLines > 0 ? 230 : 181;
    t.style = WS_CHILD | WS_VISIBLE;
    const uint32_t child = WS_CHILD | WS_VISIBLE;
    t.items.push_back({ControlKind::Static, 0, layout.title, 10, 6, 100, 10, child});
    int y = 20;
    if (!layout.fields.empty()) t.items.push_back({ControlKind::Static, 0, "参数:", 10, y, 40, 10, child});
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        // A hidden field takes no row of its own.
        const bool hidden = layout.fields[i].own.hidden;
        // A hidden field loses just WS_VISIBLE. Its edit is still created, so ShowValues can fill
        // it and OnKillActive can read it.
        const uint32_t field = hidden ? WS_CHILD : child;
        if (!hidden) y += kRowPitch;
        t.items.push_back({ControlKind::Static, 0, layout.fields[i].label, 20, y + 2, 70, 10, field});
        t.items.push_back({ControlKind::Edit, layout.fields[i].editId, "", 95, y, 50, 13, field | WS_TABSTOP});
        // Combos are paired with fields by position, so the first choiceLines fields must be the
        // lines the choices belong to, in the same order.
        if (i >= choiceLines) continue;
        t.items.push_back({ControlKind::ComboBox, KindComboId(i), "", 150, y, 40, 60, child | WS_TABSTOP});
        t.items.push_back({ControlKind::ComboBox, PriceComboId(i), "", 195, y, 30, 60, child | WS_TABSTOP});
    }
    if (!layout.fields.empty()) y += kRowPitch + 4;
    t.items.push_back({ControlKind::Static, 0, "颜色:", 10, y, 40, 10, child});
    const int swatchWidth = layout.id >= INDICATOR_TIK ? 29 : 27;
    const SwatchGrid& grid = choiceLines > 0 ? kWideGrid : kNarrowGrid;
    for (size_t i = 0; i < layout.colors.size(); ++i) {
        const int column = static_cast<int>(i) % grid.perRow;
        // Column 0 starts a new row, the first one included, which puts the swatches below their
        // heading instead of beside it.
        if (column == 0) y += kRowPitch;
        const int x = 10 + column * grid.column;
        t.items.push_back({ControlKind::Static, 0, layout.colors[i].label, x, y + 1, grid.labelWidth, 10, child});
        t.items.push_back({ControlKind::Button, layout.colors[i].buttonId, "", x + grid.labelWidth, y, swatchWidth, 9,
                           child | WS_TABSTOP | BS_OWNERDRAW});
    }
    t.height = y + kRowPitch + 4;
    return t;
}

}  // namespace

// The result points into the static table and must not be freed; an id without a page gives null.
const ParameterPageLayout* ParameterPageOf(int id) {
    for (const ParameterPageLayout& layout : PageLayouts())
        if (layout.id == id) return &layout;
    return nullptr;
}

// Collects the slots that pages can set, sorted and without repeats. Repeats do occur: SAR uses 7
// to 9, which the MA page sets too.
std::span<const int> ParameterSheetColorSlots() {
    static const std::vector<int> kSlots = [] {
        std::vector<int> slots;
        for (const ParameterPageLayout& layout : PageLayouts())
            for (const ParameterPageColor& swatch : layout.colors) slots.push_back(swatch.slot);
        std::sort(slots.begin(), slots.end());
        slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
        return slots;
    }();
    return kSlots;
}

// Accepts a text when the whole of it is one number within the limits, both ends included. With
// limits 1 to 40, "12" gives 12, "12a" is refused as no integer and "50" is refused with the range
// message.
FieldCheck CheckParameterText(const std::string& text, int32_t minimum, int32_t maximum) {
    char range[96];
    std::snprintf(range, sizeof range, "请输入一个介于 %d 和 %d 之间的整数。", minimum, maximum);
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The empty text needs its own test: strtoll reads nothing from it and leaves end at the
    // terminator, just as after a complete number.
    const bool whole = !text.empty() && end && *end == '\0' && errno == 0;
    if (!whole) return {std::nullopt, "请输入一个整数。"};
    // The comparison is made in 64 bits, before the cast, so a number too large for int32_t is
    // refused instead of wrapping into range.
    if (value < minimum || value > maximum) return {std::nullopt, range};
    return {static_cast<int32_t>(value), {}};
}

// The base class is initialised first, so the template reads choices.size() before the vector is
// moved into choices_.
CIndexParamPage::CIndexParamPage(const ParameterPageLayout& layout, const IndicatorParameterFile* file,
                                 std::vector<int32_t> values, std::vector<ColorRef> colors,
                                 std::vector<LineChoiceFields> choices)
    : cdxCSizingPropPage(PageTemplate(layout, choices.size())), layout_(layout), file_(file), values_(std::move(values)),
      colors_(std::move(colors)), choices_(std::move(choices)) {
    // One colour per swatch, whatever the caller passed, so the loops over the buttons can index
    // colors_ directly.
    colors_.resize(layout_.colors.size());
    // ownValues_ gets an entry for every field, also those edited in the file, so that a field's
    // position indexes it. Each control is allocated on its own and keeps its address while the
    // vector grows after BindControl has been given it.
    for (const ParameterPageField& field : layout_.fields) {
        ownValues_.push_back(field.own.shown);
        edits_.push_back(std::make_unique<Edit>());
        BindControl(field.editId, *edits_.back());
    }
    for (const ParameterPageColor& color : layout_.colors) {
        colorButtons_.push_back(std::make_unique<CColorButton>());
        BindControl(color.buttonId, *colorButtons_.back());
    }
    for (size_t i = 0; i < choices_.size(); ++i) {
        kindBoxes_.push_back(std::make_unique<ComboBox>());
        BindControl(KindComboId(i), *kindBoxes_.back());
        priceBoxes_.push_back(std::make_unique<ComboBox>());
        BindControl(PriceComboId(i), *priceBoxes_.back());
    }
}

// The combos are filled before ShowValues runs, because a selection needs the list entries to be
// there.
void CIndexParamPage::OnInitDialog() {
    for (size_t i = 0; i < choices_.size(); ++i) {
        for (const char* name : kKindNames) kindBoxes_[i]->AddString(name);
        for (const char* name : kPriceNames) priceBoxes_[i]->AddString(name);
    }
    for (size_t i = 0; i < colorButtons_.size(); ++i) colorButtons_[i]->m_Color = colors_[i];
    ApplyControlColors();
    ShowValues();
}

void CIndexParamPage::ApplyControlColors() {
    // Light pages keep their texts' colour over the page picture; dark pages
    // write them white and their edits white on near-black.
    if (!layout_.dark) return;
    for (Window* child : Children()) {
        if (auto* text = dynamic_cast<StaticControl*>(child)) text->SetTextColor(kDarkPageText);
        else if (auto* edit = dynamic_cast<Edit*>(child)) edit->SetColors(kDarkPageText, kDarkPageEdit);
    }
}

// A page-owned value is found by the field's position, a file value by the field's file index. On
// the KDJ page the second field, D:, therefore shows values_[2].
void CIndexParamPage::ShowValues() {
    for (size_t i = 0; i < layout_.fields.size(); ++i) {
        const int index = layout_.fields[i].fileIndex;
        const int32_t value = index == kPageOwnValue ? ownValues_[i] : values_[static_cast<size_t>(index)];
        if (edits_[i]->Exists()) edits_[i]->SetText(std::to_string(value));
    }
    // NOTE: a kind or price outside the lists leaves its combo unchosen, and
    // an unchosen combo keeps the line's value.
    for (size_t i = 0; i < choices_.size(); ++i) {
        if (!kindBoxes_[i]->Exists()) continue;
        kindBoxes_[i]->SetCurSel(values_[choices_[i].kind]);
        priceBoxes_[i]->SetCurSel(values_[choices_[i].price]);
    }
}

// The new vector must cover every file index the layout and the choices use, as ShowValues reads
// it without a bounds check. Page-owned values and colours stay as they are.
void CIndexParamPage::SetValues(const std::vector<int32_t>& values) {
    values_ = values;
    ShowValues();
}

// Takes the controls' contents into values_, ownValues_ and colors_. Until it returns true, the
// page's getters still give the earlier values, so it has to run before saving or applying.
bool CIndexParamPage::OnKillActive() {
    // NOTE: every field is checked before any is taken, so a refused field
    // changes none of the values.
    std::vector<int32_t> taken = values_, takenOwn = ownValues_;
    for (size_t i = 0; i < layout_.fields.size(); ++i) {
        const ParameterPageField& field = layout_.fields[i];
        const bool own = field.fileIndex == kPageOwnValue;
        // Without a file there are no limits to check against and no value to replace; page-owned
        // fields carry their own limits.
        if (!own && !file_) continue;
        const size_t index = own ? i : static_cast<size_t>(field.fileIndex);
        const FieldCheck check = own ? CheckParameterText(edits_[i]->Text(), field.own.minimum, field.own.maximum)
                                     : CheckParameterText(edits_[i]->Text(), file_->minimum[index], file_->maximum[index]);
        // Checking stops at the first refused field, so one message appears at a time.
        if (!check.value) {
            PromptMessage(check.refusal);
            return false;
        }
        (own ? takenOwn : taken)[index] = *check.value;
    }
    // NOTE: the combos' choices are file values too, taken with the fields
    // so that the file written after OK holds them.
    for (size_t i = 0; i < choices_.size(); ++i) {
        if (!kindBoxes_[i]->Exists()) continue;
        taken[choices_[i].kind] = ChosenOr(*kindBoxes_[i], taken[choices_[i].kind]);
        taken[choices_[i].price] = ChosenOr(*priceBoxes_[i], taken[choices_[i].price]);
    }
    // From here on nothing can refuse, so the checked copies replace the members together.
    values_ = std::move(taken);
    ownValues_ = std::move(takenOwn);
    for (size_t i = 0; i < colorButtons_.size(); ++i)
        if (colorButtons_[i]->Exists()) colors_[i] = colorButtons_[i]->m_Color;
    return true;
}

CIndex_PropSheet::CIndex_PropSheet(Window* parent, int skinType) : PropertySheet("参数属性表", parent), m_tab(skinType) {}

CIndex_PropSheet::~CIndex_PropSheet() = default;

// Colours are looked up by slot in pageColors. The page receives a pointer to the sheet's own
// file_, so file_ must be set before this call and stay in place while the page uses it.
bool CIndex_PropSheet::AddLayoutPage(const ParameterPageLayout& layout, std::vector<int32_t> values,
                                     std::span<const ColorRef> pageColors, std::vector<LineChoiceFields> choices) {
    std::vector<ColorRef> colors;
    for (const ParameterPageColor& color : layout.colors) {
        // A slot outside pageColors fails before layout_ or page_ is changed.
        if (color.slot < 0 || static_cast<size_t>(color.slot) >= pageColors.size()) return false;
        colors.push_back(pageColors[static_cast<size_t>(color.slot)]);
    }
    layout_ = &layout;
    page_ = std::make_unique<CIndexParamPage>(layout, file_ ? &*file_ : nullptr, std::move(values), std::move(colors),
                                              std::move(choices));
    AddPage(*page_);
    return true;
}

// Returns false for an id without a page, for number fields without a file, and for a colour slot
// that is out of range. The file's fields are pointers to the values themselves, so the chart must
// outlive a later ApplyTo.
bool CIndex_PropSheet::InitFromChart(CDrawViewInfo& chart, int id, std::span<const ColorRef> pageColors) {
    m_nIndexId = id;
    const ParameterPageLayout* layout = ParameterPageOf(id);
    if (!layout) return false;
    file_ = chart.ParameterFileOf(id);
    // NOTE: a page with number fields edits its file's values; without the
    // file it would have nothing to show in them.
    if (!layout->fields.empty() && !file_) return false;
    chart_ = &chart;
    std::vector<int32_t> values;
    // One value per file field in the same order; ApplyTo relies on this when it writes them back
    // by index.
    if (file_)
        for (const int32_t* field : file_->fields) values.push_back(*field);
    // Each MA line's kind and price combos edit the file's values that hold them.
    std::vector<LineChoiceFields> choices;
    if (id == INDICATOR_MA && file_) {
        // Finds a value's index by comparing addresses, not contents. An address not in the file
        // gives fields.size(), which equals values.size() and so fails the test in the loop below.
        const auto indexOf = [&](const int32_t* field) {
            return static_cast<size_t>(std::find(file_->fields.begin(), file_->fields.end(), field) - file_->fields.begin());
        };
        for (INDEX_LINE& line : chart.m_IndexMA) {
            const LineChoiceFields fields{indexOf(&line.m_nMaType), indexOf(&line.m_nPriceType)};
            // Stopping at the first line the file does not hold keeps the choices in step with the
            // lines from 0 up, as the template's pairing needs.
            if (fields.kind >= values.size() || fields.price >= values.size()) break;
            choices.push_back(fields);
        }
    }
    return AddLayoutPage(*layout, std::move(values), pageColors, std::move(choices));
}

// With neither file nor chart, OK writes nothing and ApplyTo returns at once; the result is read
// through ChosenColors. The table has a row for the tick indicator, so the lookup yields a page.
bool CIndex_PropSheet::AddTikPage(std::span<const ColorRef> pageColors) {
    file_.reset();
    chart_ = nullptr;
    return AddLayoutPage(*ParameterPageOf(INDICATOR_TIK), {}, pageColors, {});
}

// A reference is returned, so the empty case needs an object that lives on after the call.
const std::vector<int32_t>& CIndex_PropSheet::Values() const {
    static const std::vector<int32_t> kNone;
    return page_ ? page_->Values() : kNone;
}

// Writes the values last taken by OnKillActive through the file's pointers into the chart.
// Page-owned values with a store function follow, such as the second MASS number; SAR's two
// placeholders have none and are passed over.
void CIndex_PropSheet::ApplyTo() const {
    if (!file_ || !page_) return;
    for (size_t i = 0; i < file_->fields.size(); ++i) *file_->fields[i] = page_->Values()[i];
    for (size_t i = 0; i < layout_->fields.size() && chart_; ++i)
        if (layout_->fields[i].own.store) layout_->fields[i].own.store(*chart_, page_->OwnValues()[i]);
}

// Pairs each swatch's slot with the page's colour at the same position; without a page the list is
// empty.
std::vector<PageSlotColor> CIndex_PropSheet::ChosenColors() const {
    std::vector<PageSlotColor> chosen;
    if (!page_ || !layout_) return chosen;
    for (size_t i = 0; i < layout_->colors.size(); ++i) chosen.push_back({layout_->colors[i].slot, page_->Colors()[i]});
    return chosen;
}

// The sheet gets its final size before the buttons and the page area are placed, because both are
// worked out from the client rectangle.
bool CIndex_PropSheet::OnInitDialog() {
    PropertySheet::OnInitDialog();
    SetCaptionShown(false);
    const Rect before = WindowRect();
    Move(Rect::FromSize(before.left, before.top, kWidth, kHeight));
    // The standard buttons are hidden because CreateButtons puts skinned ones with their own
    // command ids in their place.
    for (const uint32_t id : {IDOK, IDCANCEL})
        if (Window* button = Dialog::Item(id)) button->Show(ShowCommand::Hide);
    CreateButtons();
    const Rect client = ClientRect();
    m_tab.SubclassTab(*this);
    // The page area keeps 6 pixels clear on each side and ends above the bottom bar where the
    // buttons stand.
    ShowPagesOnly(Rect{kPageInset, kPageInset, client.right - kPageInset, client.bottom - kDialogBottomBarHeight - kPageInset});
    SetRoundRectRegion(Size{12, 12});
    return true;
}

// Places the buttons from the right edge: in a client 400 wide, 确定 spans 250 to 310 and 取消 313 to
// 373.
void CIndex_PropSheet::CreateButtons() {
    const Rect client = ClientRect();
    const int top = client.bottom - 36, bottom = client.bottom - 8, right = client.right;
    struct Face {
        CBitmapButton& button;
        uint32_t id;
        const char* text;
        Rect place;
        uint32_t up, down;
        bool shown;
    };
    // NOTE: only 确定 and 取消 show; 保存 and 恢复初值 stay commands.
    const Face faces[] = {
        {m_btnOK, kOkCommand, "确定", Rect{right - 150, top, right - 90, bottom}, 765, 766, true},
        {m_btnCancel, kCancelCommand, "取消", Rect{right - 87, top, right - 27, bottom}, 762, 763, true},
        {m_btnSave, kSaveCommand, "保存", Rect{right - 24, top, right + 56, bottom}, 560, 561, false},
        {m_btnRestore, kRestoreCommand, "恢复初值", Rect{right + 59, top, right + 139, bottom}, 567, 568, false},
    };
    for (const Face& face : faces) {
        const uint32_t shown = face.shown ? WS_VISIBLE : 0;
        // A button that cannot be created is passed over, and the others are still set up.
        if (!face.button.Create(this, face.place, WS_CHILD | BS_OWNERDRAW | shown, face.id)) continue;
        face.button.SetFont(GetFont());
        face.button.SetText(face.text);
        face.button.LoadBitmaps(face.up, face.down, face.down);
    }
}

void CIndex_PropSheet::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect().Normalized();
    // The body picture is tried only when the bottom bar's picture could be drawn.
    if (StretchSkinImage(dc, "IMAGE\\DlgBkg\\bottom_bar_bg_2.bmp", SkinBottomBarRect(client)))
        StretchSkinImage(dc, "IMAGE\\DlgBkg\\colorful_bg.bmp", SkinBodyRect(client));
}

// The close box is an area of the client, as the caption is hidden. In a client 400 wide it covers
// x from 376 to 394 and y from 5 to 25.
bool CIndex_PropSheet::IsOnCloseBox(Point point) const {
    const int width = ClientRect().Width();
    return point.x > width - 25 && point.x < width - 5 && point.y >= 5 && point.y <= 25;
}

void CIndex_PropSheet::OnLButtonDown(uint32_t flags, Point point) {
    // The close box is tested first, and the return keeps a cancelled sheet from going on to start
    // a move.
    if (IsOnCloseBox(point)) {
        OnCancel();
        return;
    }
    PropertySheet::OnLButtonDown(flags, point);
    // The sheet has no caption: a press anywhere moves it.
    const Point screen = ClientToScreen(point);
    // HTCAPTION makes the system treat the press as one on a title bar and start its own move;
    // this message carries screen coordinates, hence the conversion.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MakeLParam(screen.x, screen.y));
}

// Writes the values the page last took, so both callers run OnKillActive first. A failed write is
// reported but does not stop OnOK from closing the sheet.
void CIndex_PropSheet::OnSaveParams() {
    // NOTE: a page of colours only, and the tick page, have no file to write.
    if (file_ && !WriteParameterFile(*file_, page_->Values())) PromptMessage("数据保存失败", "警告");
}

// A refused field leaves the sheet open with nothing written. The result is 1 here and 2 in
// OnCancel.
void CIndex_PropSheet::OnOK() {
    if (!page_ || !page_->OnKillActive()) return;
    m_nResult = 1;
    OnSaveParams();
    EndDialog(IDOK);
}

void CIndex_PropSheet::OnCancel() {
    m_nResult = 2;
    PropertySheet::OnCancel();
}

// Loads the defaults into the page's edits and combos; neither the file nor the chart changes
// until the values are saved or applied.
void CIndex_PropSheet::OnRestoreDefaults() {
    if (!file_ || !page_) return;
    std::optional<std::vector<int32_t>> defaults = ReadDefaultParameters(*file_);
    if (!defaults) {
        PromptMessage("无缺省配置文件!", "警告");
        return;
    }
    // Starting from the present values lets entries that the defaults do not cover keep what they
    // have.
    std::vector<int32_t> values = page_->Values();
    for (size_t i = 0; i < defaults->size(); ++i) values[i] = (*defaults)[i];
    // For this file a zero after the first value is replaced by 3, so defaults of 9, 0, 0 are
    // shown as 9, 3, 3. The first value is left alone.
    if (file_->path.find("kdj_type") != std::string::npos)
        for (size_t i = 1; i < values.size(); ++i)
            if (values[i] == 0) values[i] = 3;
    page_->SetValues(values);
}

bool CIndex_PropSheet::OnCommand(uint32_t id, uint32_t notifyCode) {
    switch (id) {
    case kSaveCommand:
        // Saving checks and takes the fields first, then leaves the sheet open; a refused field
        // means no write.
        if (page_ && page_->OnKillActive()) OnSaveParams();
        return true;
    case kRestoreCommand:
        OnRestoreDefaults();
        return true;
    case kOkCommand:
        OnOK();
        return true;
    case kCancelCommand:
        OnCancel();
        return true;
    default:
        return PropertySheet::OnCommand(id, notifyCode);
    }
}
