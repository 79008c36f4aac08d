#pragma once
// The choice of news templates for a new information pane (template 1140,
// "选择资讯"): the model's template names on the left as a check list, the
// names picked on the right in the order picked.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/controls/BitmapButton.h"
#include "common/controls/FreeList1.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class CSetNewsType33 : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 1140;
    static constexpr uint32_t IDC_AVAILABLE = 1507;
    static constexpr uint32_t IDC_PICKED = 1508;
    static constexpr uint32_t IDC_ADD = 11002;
    static constexpr uint32_t IDC_REMOVE = 1044;
    static constexpr uint32_t IDC_SELECT_ALL = 1042;
    static constexpr uint32_t IDC_CLEAR_ALL = 1032;
    static constexpr uint32_t IDC_UP = 1061;
    static constexpr uint32_t IDC_DOWN = 1060;

    explicit CSetNewsType33(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate NewsTypeTemplate();

    // The names, each followed by ","; a last piece without one is left out.
    void SetSelection(std::string_view names);
    // The picked entries, each "name,index" in the available list, in the
    // order picked.
    void GetSelection(std::vector<std::string>& picked) const;

    CFreeList1 m_wndAvailable;
    platform::ui::ListBox m_wndPicked;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    void OnAdd();
    void OnRemove();
    void OnSelectAll();
    void OnClearAll();
    void Pick(int index);
    FREE_LIST_ITEM* Row(int index) const;

    std::vector<std::string> m_Names;
    std::vector<std::string> m_Picked;
    // The available list's rows, kept by the dialog for the list.
    std::vector<std::unique_ptr<FREE_LIST_ITEM>> m_Items;
    std::array<CBitmapButton, 8> m_Buttons;
};
