#pragma once
// The colour settings dialog (template 281, "颜色设置"): the colours of a
// page's windows by category, edited on a copy. A .clr file saves or loads
// the whole set; the three presets load and close. The caller applies the
// set when m_bApply is 1 (every way out but "取消").
#include <cstdint>
#include <string>
#include <vector>

#include "common/controls/MyListBox.h"
#include "pages/ColorSet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class CMyColor_dlg : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 281;
    static constexpr uint32_t IDC_CATEGORY = 1030;
    static constexpr uint32_t IDC_COLORS = 32837;
    static constexpr uint32_t IDC_FORE_RADIO = 1028;
    static constexpr uint32_t IDC_BACK_RADIO = 1029;
    static constexpr uint32_t IDC_SAME_FORE = 1060;
    static constexpr uint32_t IDC_SAME_BACK = 1061;
    static constexpr uint32_t IDC_LOAD = 1108;
    static constexpr uint32_t IDC_SAVE = 11004;
    static constexpr uint32_t IDC_PRESET1 = 1143;
    static constexpr uint32_t IDC_PRESET2 = 1070;
    static constexpr uint32_t IDC_PRESET3 = 1071;
    static constexpr uint32_t IDC_FINISH = 2;
    static constexpr uint32_t IDC_CANCEL_EDITS = 1007;
    enum Category { kQuote = 0, kNews = 1, kChart = 2, kTeleText = 3 };

    CMyColor_dlg();
    static platform::ui::DialogTemplate ColorTemplate();

    ColorSet m_Set;
    // Set by the caller: 2 the quote window, 3 the news window, 9 the
    // teletext view, anything else the chart window.
    int m_nInitCategory = 0;
    int m_bApply = 1;

    int CurrentCategory() const { return m_nCategory; }
    // The swatches' colours and which one a chosen colour goes to.
    platform::ui::ColorRef ForeColor() const { return m_crFore; }
    platform::ui::ColorRef BackColor() const { return m_crBack; }
    bool BackSelected() const { return m_bBackSelected; }
    bool BackEnabled() const { return m_bBackEnabled; }
    // The category list's selection changed; the colour list's selection changed.
    void SelectCategory(int category);
    void SelectEntry(int index);
    // The chosen colour stored into the selected entry's foreground or background.
    void StoreColor(platform::ui::ColorRef color);

    platform::ui::ListBox m_wndCategory;
    CMyListBox m_wndColors;
    platform::ui::Button m_wndFore;
    platform::ui::Button m_wndBack;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;

private:
    // The colour list's rows: the current category's entries by their titles.
    std::vector<MY_LIST_ITEM> m_ColorRows;
    // The words an entry of the current category shows and takes; `back`
    // is null when the entry has no background.
    struct EntryWords {
        int32_t* fore = nullptr;
        int32_t* back = nullptr;
    };
    EntryWords WordsOf(int index);
    void ChooseBack(bool back);
    void PickColor();
    void SameForAllColumns(bool back);
    void LoadSet(const std::string& path);
    void SaveSet();
    void LoadPreset(int which);
    platform::ui::Rect SwatchRect(bool back) const;

    CTitleFormat m_BasicInfo;  // shows N entry 3 as the chart window's eighth entry
    int m_nCategory = kChart;
    int m_nEntry = 0;
    platform::ui::ColorRef m_crFore = 0;
    platform::ui::ColorRef m_crBack = 0;
    bool m_bBackSelected = true;
    bool m_bBackEnabled = true;
};
