#pragma once
// The font settings dialog ("字体设置"): the page's fonts by window
// category. "选中字体<<" opens the platform's font dialog on the selected
// font and stores its choice there; "结束" keeps the fonts, "取消" drops
// them.
#include <array>
#include <cstdint>

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Font.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StaticControl.h"

class CMyFontDlg : public platform::ui::Dialog {
public:
    // Our number for the template "MYFONTDIALOG".
    static constexpr uint32_t kTemplateId = 2240;
    static constexpr uint32_t IDC_CATEGORY = 1030;
    static constexpr uint32_t IDC_FONTS = 1046;
    static constexpr uint32_t IDC_TAKE_FONT = 1007;
    static constexpr uint32_t IDC_PREVIEW = 1023;
    enum Category { kQuote = 0, kNews = 1, kChart = 2 };

    CMyFontDlg();
    static platform::ui::DialogTemplate FontTemplate();

    // Filled by the caller: the quote list's font and the chart window's six
    // (page fonts 0 and 3 to 8), the news title and text fonts (1 and 2).
    std::array<platform::ui::Font, 7> m_Fonts;
    std::array<platform::ui::Font, 2> m_NewsFonts;
    // 2 selects the quote window, 3 the news window, anything else the chart window.
    int m_nInitCategory = 0;

    int CurrentCategory() const { return m_nCategory; }
    void SelectCategory(int category);
    void SelectFont(int index);
    // The record of the font now shown; null while none is selected.
    platform::ui::Font* ShownFont();
    // Stores a chosen font into the selected record; false, told, when none is selected.
    bool StoreFont(const platform::ui::Font& font);

    platform::ui::ListBox m_wndCategory;
    platform::ui::ListBox m_wndFonts;
    platform::ui::StaticControl m_wndPreview;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    void TakeFont();
    void ShowPreview();

    int m_nCategory = kChart;
    int m_nFont = 0;
};
