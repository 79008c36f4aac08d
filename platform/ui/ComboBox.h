#pragma once
// A combo box: CBS_DROPDOWNLIST picks from the list only, CBS_DROPDOWN also
// takes typed text. A selection the user makes reaches the parent as
// CBN_SELCHANGE; selecting from the program sends nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"
#include "platform/ui/OwnerDraw.h"

namespace platform::ui {

class DeviceContext;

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
    // Opens or closes the drop list.
    void ShowDropDown(bool show);
    // Whether the drop list has been open at least once.
    bool DropListKnown() const;
    // Has a known drop list paint itself again.
    void RedrawDropList();

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    // The drop list paints through here, on a context over its client area;
    // `items` are its visible rows in that area, the one under the keyboard or
    // mouse with ODS_FOCUS. False leaves the painting to the system.
    virtual bool OnPaintDropList(DeviceContext& dc, const Rect& client, const std::vector<DrawItemInfo>& items);

private:
    friend class DropListPainter;
};

}  // namespace platform::ui
