/*
 * Builds a page of number fields for one indicator from a table, checks what is typed against the
 * parameter file's ranges and writes it to that file. InitFromChart must succeed first: it copies
 * the chart's values into the page, which holds the working copy from then on. OK and the save
 * command both go through the page's OnKillActive, the step that moves the controls' contents into
 * that copy, before they write. The chart's own values change only in ApplyTo.
 */
#include "indicators/IndexPropSheet.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/controls/PromptMessage.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/ParameterFileWriter.h"
#include "platform/ui/Messages.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kPageTemplate = 133;
// The MA page's combos of line i: kind 1171 + 2i, price 1172 + 2i.
constexpr uint32_t kFirstKindCombo = 1171;
// The position in each list is the number kept in a line's m_nPriceType or m_nMaType, so
// reordering the names would change what existing values mean.
const char* const kPriceNames[] = {"开", "高", "低", "收"};
const char* const kKindNames[] = {"SMA", "EMA", "WMA"};

uint32_t KindComboId(size_t line) { return kFirstKindCombo + 2 * static_cast<uint32_t>(line); }
uint32_t PriceComboId(size_t line) { return KindComboId(line) + 1; }

// The combo's choice, or `kept` while it has none.
int32_t ChosenOr(const ComboBox& box, int32_t kept) {
    const int chosen = box.GetCurSel();
    return chosen == CB_ERR ? kept : chosen;
}

// The pages' number fields by indicator, labels and edit ids as the sheet
// shows them; a field edits the file value of its index. Fields a page
// hides (VR's second period, the MA kinds and prices) keep their values.
const std::vector<ParameterPageLayout>& PageLayouts() {
    // Rows stand in screen order while the last number picks the file value, and the two can
    // differ: KDJ shows D (value 2) before K (value 1). Edit ids recur between pages but must be
    // distinct within one. The table is built on the first call and lives until exit, so pointers
    // to its rows stay valid.
    static const std::vector<ParameterPageLayout> kPages = {
        {0, "MA:", {{"MA1:", 1064, 0}, {"MA2:", 1016, 1}, {"MA3:", 1017, 2}, {"MA4:", 1018, 3}, {"MA5:", 1019, 4}, {"MA6:", 1020, 5}}},
        {1, "VOL:", {{"EMA1:", 1091, 0}, {"EMA2:", 1090, 1}}},
        {2, "CASH:", {{"EMA1:", 1092, 0}, {"EMA2:", 1093, 1}}},
        {3, "RSI:", {{"EMA1:", 1098, 0}, {"EMA2:", 1099, 1}, {"EMA3:", 1102, 2}}},
        {4, "KDJ:", {{"RSV:", 1121, 0}, {"D:", 1446, 2}, {"K:", 1445, 1}}},
        {5, "MTM:", {{"MTM天数:", 1108, 0}, {"MTM_MA天数:", 1111, 1}}},
        {6, "MACD:", {{"DEA:", 1074, 0}, {"EMA1:", 1068, 1}, {"EMA2:", 1073, 2}}},
        {7, "BIAS:", {{"BIAS1天数:", 1127, 0}, {"BIAS2天数:", 1128, 1}}},
        {8, "BLJ:", {{"BLJ天数1:", 1131, 0}, {"BLJ天数2:", 1132, 1}}},
        {10, "WMS:", {{"EMA1天数:", 1112, 0}, {"EMA2天数:", 1113, 1}}},
        {11, "DMI:", {{"DMI天数:", 1107, 0}}},
        {12, "VRSI:", {{"EMA1:", 1116, 0}, {"EMA2:", 1119, 1}}},
        {13, "BB:", {{"BB天数:", 1138, 0}, {"BB参数:", 1139, 1}}},
        {14, "PSY:", {{"PSY天数1", 1108, 0}, {"PSY天数2", 1111, 1}}},
        {15, "AR_BR:", {{"AR天数", 1108, 0}, {"BR天数", 1111, 1}}},
        {16, "VR:", {{"VR天数1", 1108, 0}}},
        {17, "OBV:", {{"OBV天数1", 1108, 0}, {"OBV天数2", 1111, 1}}},
        {18, "BBI:", {{"BBI天数1", 1108, 0}, {"BBI天数2", 1111, 1}}},
        {19, "SAR:", {{"SAR天数", 1121, 0}}},
        {24, "DK:", {{"DK天数1", 1131, 0}, {"DK天数2", 1132, 1}}},
        {25, "MASS:", {{"MASS天数1", 1138, 0}}},
        {26, "MIKE:", {{"MIKE天数", 1131, 0}}},
        {27, "齐坚指标:", {{"天数1", 1138, 0}, {"天数2", 1139, 1}}},
        {28, "随机动量:", {{"天数", 1138, 0}}},
        {29, "随机动量指标:", {{"天数", 1138, 0}}},
        {32, "振荡指标:", {{"天数", 1138, 0}}},
        {34, "乖离:", {{"乖离1天数1:", 1127, 0}, {"乖离1天数2:", 1128, 1}, {"乖离2天数1:", 1131, 2}, {"乖离2天数2:", 1132, 3}}},
        {35, "乖离:", {{"乖离1天数1:", 1127, 0}, {"乖离1天数2:", 1128, 1}, {"乖离2天数1:", 1131, 2}, {"乖离2天数2:", 1132, 3}}},
        {36, "KD:", {{"N:", 1214, 0}, {"N1：", 1215, 1}, {"N2：", 1216, 2}}},
        {37, "BLJ:", {{"BLJ天数1:", 1131, 0}, {"BLJ天数2:", 1132, 1}}},
    };
    return kPages;
}

// Rows are 18 units apart: field 2 sits at y = 24 + 36 = 60, and six fields give a height of 30 +
// 108 = 138. The first `choiceLines` rows also get two combos, the second ending at 225, which is
// why the page then widens to 230.
DialogTemplate PageTemplate(const ParameterPageLayout& layout, size_t choiceLines) {
    DialogTemplate t;
    t.id = kPageTemplate;
    t.caption = "参数设置";
    t.width = 181;
    t.height = 30 + 18 * static_cast<int>(layout.fields.size());
    t.style = WS_CHILD | WS_VISIBLE;
    const uint32_t child = WS_CHILD | WS_VISIBLE;
    t.items.push_back({ControlKind::Static, 0, layout.title, 10, 6, 100, 10, child});
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const int y = 24 + 18 * static_cast<int>(i);
        t.items.push_back({ControlKind::Static, 0, layout.fields[i].label, 20, y + 2, 70, 10, child});
        t.items.push_back({ControlKind::Edit, layout.fields[i].editId, "", 95, y, 50, 13, child | WS_TABSTOP});
        if (i >= choiceLines) continue;
        t.items.push_back({ControlKind::ComboBox, KindComboId(i), "", 150, y, 40, 60, child | WS_TABSTOP});
        t.items.push_back({ControlKind::ComboBox, PriceComboId(i), "", 195, y, 30, 60, child | WS_TABSTOP});
    }
    if (choiceLines > 0) t.width = 230;
    return t;
}

}  // namespace

// An id without a row, such as 9, gives null, and InitFromChart then refuses it.
const ParameterPageLayout* ParameterPageOf(int id) {
    for (const ParameterPageLayout& layout : PageLayouts())
        if (layout.id == id) return &layout;
    return nullptr;
}

FieldCheck CheckParameterText(const std::string& text, int32_t minimum, int32_t maximum) {
    char range[96];
    std::snprintf(range, sizeof range, "请输入一个介于 %d 和 %d 之间的整数。", minimum, maximum);
    // strtoll reports overflow through errno but never clears it, so a value left by an earlier
    // call would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The number must reach the end of the text: "12a" stops at the a and is refused, as are
    // blanks alone, while leading blanks or a sign before digits pass.
    const bool whole = !text.empty() && end && *end == '\0' && errno == 0;
    if (!whole) return {std::nullopt, "请输入一个整数。"};
    if (value < minimum || value > maximum) return {std::nullopt, range};
    // Both bounds are 32-bit and inclusive, so a value that gets here survives the cast unchanged.
    return {static_cast<int32_t>(value), {}};
}

// The base class is built before the members, so choices.size() is read while `choices` is still
// full; only afterwards is it moved into choices_.
CIndexParamPage::CIndexParamPage(const ParameterPageLayout& layout, const IndicatorParameterFile& file,
                                 std::vector<int32_t> values, std::vector<LineChoice> choices)
    : PropertyPage(PageTemplate(layout, choices.size())), layout_(layout), file_(file), values_(std::move(values)),
      choices_(std::move(choices)) {
    for (const ParameterPageField& field : layout_.fields) {
        // Each control is allocated on its own, so the object given to BindControl keeps its
        // address when the vector grows.
        edits_.push_back(std::make_unique<Edit>());
        BindControl(field.editId, *edits_.back());
    }
    for (size_t i = 0; i < choices_.size(); ++i) {
        kindBoxes_.push_back(std::make_unique<ComboBox>());
        BindControl(KindComboId(i), *kindBoxes_.back());
        priceBoxes_.push_back(std::make_unique<ComboBox>());
        BindControl(PriceComboId(i), *priceBoxes_.back());
    }
}

void CIndexParamPage::OnInitDialog() {
    for (size_t i = 0; i < choices_.size(); ++i) {
        // The lists are filled before SetCurSel, which can only choose an entry already there.
        for (const char* name : kKindNames) kindBoxes_[i]->AddString(name);
        for (const char* name : kPriceNames) priceBoxes_[i]->AddString(name);
        // NOTE: a kind or price outside the lists leaves its combo unchosen,
        // and an unchosen combo keeps the line's value.
        kindBoxes_[i]->SetCurSel(choices_[i].kind);
        priceBoxes_[i]->SetCurSel(choices_[i].price);
    }
    ShowValues();
}

// Values are looked up by fileIndex, not by row, so KDJ's second field shows values_[2]. Edits
// that do not exist yet are skipped; OnInitDialog calls this again once they do.
void CIndexParamPage::ShowValues() {
    for (size_t i = 0; i < layout_.fields.size(); ++i)
        if (edits_[i]->Exists()) edits_[i]->SetText(std::to_string(values_[static_cast<size_t>(layout_.fields[i].fileIndex)]));
}

// Replaces the whole working copy, values without a field included, and overwrites text typed but
// not yet taken. No range is checked here; OnKillActive does that.
void CIndexParamPage::SetValues(const std::vector<int32_t>& values) {
    values_ = values;
    ShowValues();
}

// Takes the controls into values_ and choices_, or prompts at the first refused field and returns
// false. Values no field shows come through unchanged, because `taken` starts as a copy.
bool CIndexParamPage::OnKillActive() {
    // NOTE: every field is checked before any is taken, so a refused field
    // changes none of the values.
    std::vector<int32_t> taken = values_;
    for (size_t i = 0; i < layout_.fields.size(); ++i) {
        const size_t index = static_cast<size_t>(layout_.fields[i].fileIndex);
        const FieldCheck check = CheckParameterText(edits_[i]->Text(), file_.minimum[index], file_.maximum[index]);
        if (!check.value) {
            PromptMessage(check.refusal);
            return false;
        }
        taken[index] = *check.value;
    }
    values_ = std::move(taken);
    // The combos are read only after all fields have passed, so a refused number leaves the kinds
    // and prices as they were too.
    for (size_t i = 0; i < choices_.size(); ++i)
        if (kindBoxes_[i]->Exists())
            choices_[i] = {ChosenOr(*kindBoxes_[i], choices_[i].kind), ChosenOr(*priceBoxes_[i], choices_[i].price)};
    return true;
}

CIndex_PropSheet::CIndex_PropSheet(Window* parent) : PropertySheet("参数属性表", parent) {}

CIndex_PropSheet::~CIndex_PropSheet() = default;

// Returns false, with no page added, for an id lacking a layout or a parameter file. The chart's
// address is kept for ApplyTo, so the chart must outlive the sheet's use.
bool CIndex_PropSheet::InitFromChart(CDrawViewInfo& chart, int id) {
    m_nIndexId = id;
    const ParameterPageLayout* layout = ParameterPageOf(id);
    file_ = chart.ParameterFileOf(id);
    if (!layout || !file_) return false;
    chart_ = &chart;
    std::vector<int32_t> values;
    for (const int32_t* field : file_->fields) values.push_back(*field);
    std::vector<LineChoice> choices;
    if (id == INDICATOR_MA)
        for (const INDEX_LINE& line : chart.m_IndexMA) choices.push_back({line.m_nMaType, line.m_nPriceType});
    page_ = std::make_unique<CIndexParamPage>(*layout, *file_, std::move(values), std::move(choices));
    AddPage(*page_);
    return true;
}

const std::vector<int32_t>& CIndex_PropSheet::Values() const {
    static const std::vector<int32_t> kNone;
    return page_ ? page_->Values() : kNone;
}

// Writes the page's last taken values through the pointers in file_->fields; text typed since the
// last OnKillActive is not among them. The choices were made one per m_IndexMA entry, so the
// positions match, and for other indicators the list is empty.
void CIndex_PropSheet::ApplyTo() const {
    if (!file_ || !page_) return;
    for (size_t i = 0; i < file_->fields.size(); ++i) *file_->fields[i] = page_->Values()[i];
    const std::vector<LineChoice>& choices = page_->Choices();
    for (size_t i = 0; i < choices.size() && chart_; ++i) {
        chart_->m_IndexMA[i].m_nMaType = choices[i].kind;
        chart_->m_IndexMA[i].m_nPriceType = choices[i].price;
    }
}

// A refused field keeps the sheet open, the page having shown its own message. A failed write only
// warns: the sheet still closes with result 1.
void CIndex_PropSheet::OnOK() {
    if (!page_ || !page_->OnKillActive()) return;
    m_nResult = 1;
    if (!WriteParameterFile(*file_, page_->Values())) PromptMessage("数据保存失败", "警告");
    EndDialog(IDOK);
}

// Result 2 tells a cancel from OK's 1. Values already written by the save command stay in the
// file.
void CIndex_PropSheet::OnCancel() {
    m_nResult = 2;
    PropertySheet::OnCancel();
}

// Changes the page alone; the file keeps its values until OK or the save command.
void CIndex_PropSheet::OnRestoreDefaults() {
    if (!file_ || !page_) return;
    std::optional<std::vector<int32_t>> defaults = ReadDefaultParameters(*file_);
    if (!defaults) {
        PromptMessage("无缺省配置文件!", "警告");
        return;
    }
    // Starting from the current values lets a shorter list of defaults leave the remaining ones as
    // they are.
    std::vector<int32_t> values = page_->Values();
    for (size_t i = 0; i < defaults->size(); ++i) values[i] = (*defaults)[i];
    // For this file a zero after the first value becomes 3, so defaults of 9, 0, 0 are shown as 9,
    // 3, 3; the first is left alone.
    if (file_->path.find("kdj_type") != std::string::npos)
        for (size_t i = 1; i < values.size(); ++i)
            if (values[i] == 0) values[i] = 3;
    page_->SetValues(values);
}

bool CIndex_PropSheet::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == kSaveCommand) {
        // Unlike OK, saving leaves the sheet open and m_nResult untouched. The warning appears
        // only when the fields passed and the write failed, since the page reports a refused field
        // itself.
        if (page_ && page_->OnKillActive() && !WriteParameterFile(*file_, page_->Values()))
            PromptMessage("数据保存失败", "警告");
        return true;
    }
    if (id == kRestoreCommand) {
        OnRestoreDefaults();
        return true;
    }
    return PropertySheet::OnCommand(id, notifyCode);
}
