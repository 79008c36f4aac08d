#pragma once
// A combo box: CBS_DROPDOWNLIST picks from the list only, CBS_DROPDOWN also
// takes typed text. A selection the user makes reaches the parent as
// CBN_SELCHANGE; selecting from the program sends nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"

namespace platform::ui {

inline constexpr int CB_ERR = -1;

class ComboBox : public Control {
public:
    // The index of the new item (its sorted place with CBS_SORT).
    int AddString(std::string_view gbk);
    int InsertString(int index, std::string_view gbk);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    // CB_ERR (and no selection) for an index outside the list.
    int SetCurSel(int index);
    std::string GetLBText(int index) const;
    int FindStringExact(std::string_view gbk) const;
    void SetItemData(int index, uintptr_t data);
    uintptr_t GetItemData(int index) const;
    // A picture shown for the item (before its text, which may be empty).
    void SetItemImage(int index, const Bitmap& image);
    void SetText(std::string_view gbk) override;
    std::string Text() const override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
};

}  // namespace platform::ui
