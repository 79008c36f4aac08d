#pragma once
// A list box of texts. With LBS_NOTIFY a selection the user makes reaches
// the parent as LBN_SELCHANGE and a double click as LBN_DBLCLK.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Control.h"

namespace platform::ui {

inline constexpr int LB_ERR = -1;

class ListBox : public Control {
public:
    int AddString(std::string_view gbk);
    int InsertString(int index, std::string_view gbk);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    std::string GetText(int index) const;
    int FindStringExact(std::string_view gbk) const;
    void SetItemData(int index, uintptr_t data);
    uintptr_t GetItemData(int index) const;
    // Freezes the list's drawing while it is refilled.
    void SetRedraw(bool redraw);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    bool programChangesSelection_ = false;
};

}  // namespace platform::ui
