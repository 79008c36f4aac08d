#pragma once
// The any-minutes dialog (template 291): the user picks one of nineteen bar
// lengths from 1 to 720 minutes. OK with no row chosen asks for one and
// keeps the dialog open.
#include <cstdint>

#include "common/controls/BitmapButton.h"
#include "common/controls/BitComboBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CMySetTime : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 291;
    static constexpr uint32_t kCycleList = 1096;
    static constexpr int kRowCount = 19;

    explicit CMySetTime(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate CycleTemplate();
    // "1分钟" ... "720分钟"; empty outside the list.
    static const char* RowText(int row);

    // The chosen row of the list, -1 for none.
    int m_nSelected = -1;
    CBitComboBox m_cboCycle;
    CBitmapButton m_btnOK;
    CBitmapButton m_btnCancel;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    void PlaceButtons();
};
