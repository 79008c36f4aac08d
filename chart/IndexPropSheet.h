#pragma once
// The indicator parameter sheet: one page of number fields and colour
// swatches for the indicator of the chart's current pane (ids 0 to 39), or
// the intraday chart's four tick colours. The sheet validates every field
// before it saves: a refused field keeps the sheet open and writes nothing,
// so a later Cancel leaves the file and the chart as they were. OK writes
// the indicator's parameter file; the caller then applies Values() to the
// chart and ChosenColors() to the page frame's colour table.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/controls/BitmapButton.h"
#include "common/controls/ColorButton.h"
#include "common/controls/ColorTabCtrl.h"
#include "common/controls/SizingPropPage.h"
#include "indicators/PageSlotColor.h"
#include "market/DrawViewInfo.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/PropertySheet.h"

// A field that no parameter file holds: the page shows `shown` in it, takes
// a value from `minimum` to `maximum`, and hands the value to the chart only
// through `store` (none: the value goes nowhere).
struct PageOwnValue {
    int32_t shown = 0, minimum = 0, maximum = 0;
    bool hidden = false;
    void (*store)(CDrawViewInfo& chart, int32_t value) = nullptr;
};

inline constexpr int kPageOwnValue = -1;

// One number field of a page: its label, its edit and the file value it
// edits, or kPageOwnValue and the page's own value.
struct ParameterPageField {
    const char* label;
    uint32_t editId;
    int fileIndex;
    PageOwnValue own{};
};

// One colour swatch of a page: its label, its button and the slot of the
// page frame's colour table it shows and sets.
struct ParameterPageColor {
    const char* label;
    uint32_t buttonId;
    int slot;
};

// The page of an indicator id (0 to 39): its title, fields and swatches, and
// whether it draws its texts light on dark; none for any other id.
struct ParameterPageLayout {
    int id;
    const char* title;
    std::vector<ParameterPageField> fields;
    std::vector<ParameterPageColor> colors;
    bool dark = false;
};
const ParameterPageLayout* ParameterPageOf(int id);
// Every colour-table slot some page's swatch sets, in ascending order.
std::span<const int> ParameterSheetColorSlots();

// What a field's text gives: the value, or the message that refuses it.
struct FieldCheck {
    std::optional<int32_t> value;
    std::string refusal;  // GBK
};
FieldCheck CheckParameterText(const std::string& text, int32_t minimum, int32_t maximum);

// Where an averaged line's kind (0 SMA, 1 EMA, 2 WMA) and price (0 open ..
// 3 close), chosen beside its period on the MA page, sit among the file's
// values.
struct LineChoiceFields {
    size_t kind;
    size_t price;
};

class CIndexParamPage : public cdxCSizingPropPage {
public:
    // `file` is null for a page of colours only; `colors` holds the page
    // frame's colour of each swatch in layout order; `choices` names the
    // values the kind and price combos of each line show and set.
    CIndexParamPage(const ParameterPageLayout& layout, const IndicatorParameterFile* file, std::vector<int32_t> values,
                    std::vector<platform::ui::ColorRef> colors, std::vector<LineChoiceFields> choices = {});
    // Takes every field and combo; the first refused field is told and
    // keeps the sheet.
    bool OnKillActive() override;
    // Every value of the file, the combos' choices among them.
    const std::vector<int32_t>& Values() const { return values_; }
    // The value taken into each field of the page's own (by field index).
    const std::vector<int32_t>& OwnValues() const { return ownValues_; }
    const std::vector<platform::ui::ColorRef>& Colors() const { return colors_; }
    void SetValues(const std::vector<int32_t>& values);

protected:
    void OnInitDialog() override;

private:
    void ShowValues();
    void ApplyControlColors();
    const ParameterPageLayout& layout_;
    const IndicatorParameterFile* file_;
    std::vector<int32_t> values_;
    std::vector<int32_t> ownValues_;
    std::vector<std::unique_ptr<platform::ui::Edit>> edits_;
    std::vector<platform::ui::ColorRef> colors_;
    std::vector<std::unique_ptr<CColorButton>> colorButtons_;
    std::vector<LineChoiceFields> choices_;
    std::vector<std::unique_ptr<platform::ui::ComboBox>> kindBoxes_, priceBoxes_;
};

class CIndex_PropSheet : public platform::ui::PropertySheet {
public:
    static constexpr uint32_t kCaptionString = 31537;
    static constexpr uint32_t kSaveCommand = 200;
    static constexpr uint32_t kOkCommand = 201;
    static constexpr uint32_t kCancelCommand = 202;
    static constexpr uint32_t kRestoreCommand = 203;
    static constexpr int kWidth = 382;
    static constexpr int kHeight = 430;

    // `skinType` (the program's skin) decides the tab strip's font.
    explicit CIndex_PropSheet(platform::ui::Window* parent = nullptr, int skinType = 0);
    ~CIndex_PropSheet() override;

    // Fills the page of the chart's indicator `id` from its parameters and
    // the page frame's colour table (100 slots); false (no page) for an id
    // above 39.
    bool InitFromChart(CDrawViewInfo& chart, int id, std::span<const platform::ui::ColorRef> pageColors);
    // The tick page with the page frame's four tick colours; it saves no file.
    bool AddTikPage(std::span<const platform::ui::ColorRef> pageColors);
    // The page's values in file order, for the caller to apply after OK.
    const std::vector<int32_t>& Values() const;
    // Writes each value into its chart field, and the page's own values
    // that go to the chart.
    void ApplyTo() const;
    // The page's swatches by slot, for the caller to put into the page
    // frame's colour table after OK.
    std::vector<PageSlotColor> ChosenColors() const;
    // The close box of the skin, in client coordinates.
    bool IsOnCloseBox(platform::ui::Point point) const;

    int m_nResult = 0;  // 0 open, 1 OK, 2 Cancel
    int m_nIndexId = 0;
    // Draws the sheet's tab strip, which the sheet keeps hidden.
    CColorTabCtrl m_tab;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;

private:
    bool AddLayoutPage(const ParameterPageLayout& layout, std::vector<int32_t> values,
                       std::span<const platform::ui::ColorRef> pageColors, std::vector<LineChoiceFields> choices);
    void CreateButtons();
    void OnSaveParams();
    void OnRestoreDefaults();
    std::optional<IndicatorParameterFile> file_;
    const ParameterPageLayout* layout_ = nullptr;
    std::unique_ptr<CIndexParamPage> page_;
    CDrawViewInfo* chart_ = nullptr;
    CBitmapButton m_btnSave, m_btnOK, m_btnCancel, m_btnRestore;
};
