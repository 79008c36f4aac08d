// Digits typed into the dialogs a chart opens go into their fields: the
// chart's own typing hook, which opens the keyboard wizard, never sees them.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "chart/ChartMessages.h"
#include "chart/DisplayNum.h"
#include "chart/DlgTrainMode.h"
#include "chart/IndexPropSheet.h"
#include "chart/TrainingMode.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using platform::ui::Dialog;
using platform::ui::IDCANCEL;
using platform::ui::ScopedModalAnswer;
using platform::ui::Window;

namespace {

class ChartDialogTyping : public ChartViewFixture {
protected:
    void SetUp() override {
        ChartViewFixture::SetUp();
        TheChartServices().openKeyboardWizard = [this](char character) { wizard += character; };
        WriteBars(SERIES_DAY, RisingDays(60));
        chart->m_nCycle = DATATYPE_DAY;
        Panes({{INDICATOR_MA, 300}, {INDICATOR_RSI, 100}});
        CreateView();
        Bind();
        view->OnCycleDay();
    }
    // Empties the field and types `digits` into it key by key.
    static std::string TypeInto(Dialog& dialog, uint32_t field, const std::string& digits) {
        Window* edit = dialog.Item(field);
        if (!edit) return "no field " + std::to_string(field);
        edit->SetText("");
        edit->SetFocus();
        platform::ui::TypeIntoWindow(*edit, digits);
        return dialog.ItemText(field);
    }
    std::string wizard;  // what reached the keyboard wizard
};

}  // namespace

TEST_F(ChartDialogTyping, TheParameterSheetsPeriodTakesTypedDigits) {
    chart->m_nCurPane = 1;
    chart->m_nCurIndex = INDICATOR_RSI;
    std::string field;
    ScopedModalAnswer answer([&](Window& window) {
        field = TypeInto(dynamic_cast<CIndex_PropSheet&>(window), 1098, "9");
        return IDCANCEL;
    });
    view->RunPaneCommand(ID_INDEX_PARAM);
    EXPECT_EQ(field, "9");
    EXPECT_EQ(wizard, "");
}

TEST_F(ChartDialogTyping, TheBarsOnScreenDialogTakesTypedDigits) {
    std::string field;
    ScopedModalAnswer answer([&](Window& window) {
        field = TypeInto(dynamic_cast<Dialog&>(window), CDisplayNum::kBarsEdit, "60");
        return IDCANCEL;
    });
    // F9 opens it, as a person opens it.
    platform::ui::TypeIntoWindow(*view, "", platform::ui::VK_F9);
    EXPECT_EQ(field, "60");
    EXPECT_EQ(wizard, "");
}

TEST_F(ChartDialogTyping, TheTrainingDialogsStepTakesTypedDigits) {
    view->OnTrainMode();
    ASSERT_NE(view->TrainDialog(), nullptr);
    EXPECT_EQ(TypeInto(*view->TrainDialog(), CDlgTrainMode::kStepEdit, "12"), "12");
    EXPECT_EQ(wizard, "");
}
