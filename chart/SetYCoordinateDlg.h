#pragma once
// The Y-axis range dialog (template 313): the bottom and top values of a
// pane's vertical axis, typed as numbers; text that is not a number keeps
// the dialog open.
#include <vector>

#include "market/DrawViewInfo.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

class CSetYCoordinateDlg : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 313;
    static constexpr uint32_t kBottomEdit = 1063;
    static constexpr uint32_t kTopEdit = 1183;

    explicit CSetYCoordinateDlg(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate RangeTemplate();

    // The pane's range divided by the factor; false for an index outside
    // the list (nothing changes).
    bool LoadPaneRange(const std::vector<PANE>& panes, int index, double factor);

    double m_dBottom = 0;
    double m_dTop = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    platform::ui::Edit m_editBottom;
    platform::ui::Edit m_editTop;
};

// Whether a range typed for one pane of `paneCount` replaces the old one:
// the top above the bottom, and with several panes only a range that holds
// the old one.
bool AcceptsPaneRange(int paneCount, double oldMin, double oldMax, double newMin, double newMax);
