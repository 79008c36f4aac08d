#pragma once
// The provider's notice: the whole of Affiche.ini, read-only, as plain text.
#include <string>
#include <vector>

#include "common/controls/ModalDialog.h"

class CAffiche : public CModalDialog {
public:
    static constexpr uint32_t kTextControl = 1174;
    int DoModal();

    std::string m_strText;
    // The notice as the dialog shows it, one entry a line.
    const std::vector<std::string>& Lines() const { return lines_; }
    int FirstVisibleLine() const { return firstLine_; }

protected:
    int OnCreate() override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    bool OnMouseWheel(uint32_t flags, int delta, platform::ui::Point screenPoint) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;

private:
    bool OnInitDialog();
    int VisibleLineCount() const;
    void ScrollBy(int lines);

    std::vector<std::string> lines_;
    int firstLine_ = 0;
};
