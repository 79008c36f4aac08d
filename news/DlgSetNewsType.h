#pragma once
// "新闻类型选择" (template 548): the big news categories whose headlines the
// bottom bar scrolls, moved between an available and a chosen list. The
// opener fills m_vecSelected with the letters and takes them back after OK.
#include <array>
#include <cstdint>
#include <vector>

#include "common/controls/BitmapButton.h"
#include "feed/NewsCategoryTables.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class CDlgSetNewsType : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 548;
    static constexpr uint32_t IDC_AVAILABLE = 1293;
    static constexpr uint32_t IDC_CHOSEN = 1294;
    static constexpr uint32_t IDC_ADD = 1291;
    static constexpr uint32_t IDC_REMOVE = 1292;
    static constexpr uint32_t IDC_ADD_ALL = 1340;
    static constexpr uint32_t IDC_REMOVE_ALL = 1341;

    explicit CDlgSetNewsType(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate SetNewsTypeTemplate();

    // The chosen big-category letters, in the order chosen.
    std::vector<char> m_vecSelected;

    void OnAdd();
    void OnRemove();
    void OnAddAll();
    void OnRemoveAll();

    platform::ui::ListBox& Available() { return m_wndAvailable; }
    platform::ui::ListBox& Chosen() { return m_wndChosen; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    const NEWS_TYPE_ENTRY* RowOf(char letter) const;

    std::array<NEWS_TYPE_ENTRY, kNewsTypeTableRows> m_Categories{};
    std::array<NEWS_TYPE_ENTRY, kNewsTypeTableRows> m_Classes{};
    int m_nCategories = 0;
    int m_nClasses = 0;
    platform::ui::ListBox m_wndAvailable;
    platform::ui::ListBox m_wndChosen;
    std::array<CBitmapButton, 6> m_Buttons;
};
