#pragma once
// The drop list under the code entry box: Enter or a double click hands the
// selected row's code to the frame; a typed character goes back to the box.
#include "platform/ui/ListBox.h"

class CFrameEdit;

class CFrameList : public platform::ui::ListBox {
public:
    void SetEntryBox(CFrameEdit* edit) { m_pEdit = edit; }

protected:
    void OnKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    void OnLButtonDblClk(uint32_t flags, platform::ui::Point point) override;
    bool PreTranslateMessage(const platform::ui::Message& message) override;

private:
    // The selected row when the box has row codes for it; -1 otherwise.
    int ChosenRow() const;

    CFrameEdit* m_pEdit = nullptr;  // Not owned.
};
