#pragma once
// The indicator parameter sheet: one page of number fields for the
// indicator of the chart's current pane. The sheet validates every field
// before it saves: a refused field keeps the sheet open and writes nothing,
// so a later Cancel leaves the file and the chart as they were. OK writes
// the indicator's parameter file; the caller then applies Values() to the
// chart.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "market/DrawViewInfo.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/PropertySheet.h"

// One number field of a page: its label, its edit and the file value it edits.
struct ParameterPageField {
    const char* label;
    uint32_t editId;
    int fileIndex;
};

// The page of an indicator id: its title and fields; none for an id whose
// page has no number fields.
struct ParameterPageLayout {
    int id;
    const char* title;
    std::vector<ParameterPageField> fields;
};
const ParameterPageLayout* ParameterPageOf(int id);

// What a field's text gives: the value, or the message that refuses it.
struct FieldCheck {
    std::optional<int32_t> value;
    std::string refusal;  // GBK
};
FieldCheck CheckParameterText(const std::string& text, int32_t minimum, int32_t maximum);

// An averaged line's kind (0 SMA, 1 EMA, 2 WMA) and price (0 open .. 3 close),
// chosen beside its period on the MA page.
struct LineChoice {
    int32_t kind;
    int32_t price;
};

class CIndexParamPage : public platform::ui::PropertyPage {
public:
    CIndexParamPage(const ParameterPageLayout& layout, const IndicatorParameterFile& file, std::vector<int32_t> values,
                    std::vector<LineChoice> choices = {});
    // Takes every field; the first refused one is told and keeps the sheet.
    bool OnKillActive() override;
    const std::vector<int32_t>& Values() const { return values_; }
    const std::vector<LineChoice>& Choices() const { return choices_; }
    void SetValues(const std::vector<int32_t>& values);

protected:
    void OnInitDialog() override;

private:
    void ShowValues();
    const ParameterPageLayout& layout_;
    const IndicatorParameterFile& file_;
    std::vector<int32_t> values_;
    std::vector<std::unique_ptr<platform::ui::Edit>> edits_;
    std::vector<LineChoice> choices_;
    std::vector<std::unique_ptr<platform::ui::ComboBox>> kindBoxes_, priceBoxes_;
};

class CIndex_PropSheet : public platform::ui::PropertySheet {
public:
    static constexpr uint32_t kCaptionString = 31537;
    static constexpr uint32_t kSaveCommand = 200;
    static constexpr uint32_t kRestoreCommand = 203;

    explicit CIndex_PropSheet(platform::ui::Window* parent = nullptr);
    ~CIndex_PropSheet() override;

    // Fills the page of the chart's indicator `id` from its parameters;
    // false (no page) for an id without number fields or without a file.
    bool InitFromChart(CDrawViewInfo& chart, int id);
    // The page's values in file order, for the caller to apply after OK.
    const std::vector<int32_t>& Values() const;
    // Writes each value into its chart field.
    void ApplyTo() const;

    int m_nResult = 0;  // 0 open, 1 OK, 2 Cancel
    int m_nIndexId = 0;

protected:
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    void OnRestoreDefaults();
    std::optional<IndicatorParameterFile> file_;
    std::unique_ptr<CIndexParamPage> page_;
    CDrawViewInfo* chart_ = nullptr;
};
