#pragma once
// "新闻标题色彩设置" (template 429): the colour titles of one sub-category are
// drawn in, picked on a copy of the frame's news category table; OK writes
// the sub-category entries back.
#include <array>
#include <cstdint>

#include "common/controls/BitComboBox.h"
#include "common/controls/BitmapButton.h"
#include "common/controls/ColorButton.h"
#include "news/NewsCategoryTable.h"
#include "platform/ui/Dialog.h"

class CCSetNewsTitleColor : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 429;
    static constexpr uint32_t IDC_BIG = 1234;
    static constexpr uint32_t IDC_SUB = 1233;
    static constexpr uint32_t IDC_COLOR = 1235;

    // Works on a copy of `table` (not owned), written back on OK.
    explicit CCSetNewsTitleColor(NewsBigTypeTable& table, platform::ui::Window* parent = nullptr);

    // Mode 0 fills the big categories that have sub-categories, mode 1 the
    // sub-categories of the big category shown.
    void InitialCombox(int mode);
    void OnSelchangeCombBigType();
    void OnSelchangeCombSubType();

    int m_nBig = 0;
    int m_nSub = 0;
    CBitComboBox m_wndBig;
    CBitComboBox m_wndSub;
    CColorButton m_wndColor;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnOK() override;

private:
    NEWS_TYPE_COLOR& Shown();

    NewsBigTypeTable& m_Table;  // Not owned.
    NewsBigTypeTable m_Copy{};
    std::array<CBitmapButton, 2> m_Buttons;
};
