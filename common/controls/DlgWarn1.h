#pragma once
// The program's one message box: a skinned modal dialog with the message, an
// OK button and, for a question, a Cancel button; the button pictures are
// 确定 / 取消 or 是 (Y) / 否 (N) by the button style.
#include <string>

#include "common/controls/BitmapButton.h"
#include "common/controls/ModalDialog.h"

class CDlgWarn1 : public CModalDialog {
public:
    static constexpr uint32_t kShownTextId = 1371;
    static constexpr int kButtonWidth = 85;
    static constexpr int kButtonHeight = 24;
    static constexpr int kBottomBarHeight = 38;

    explicit CDlgWarn1(platform::ui::Window* parent = nullptr);

    // Creates, shows and runs the dialog; IDOK or IDCANCEL.
    int DoModal();

    std::string m_strShown;
    CBitmapButton m_btnOK;
    CBitmapButton m_btnCancel;
    std::string m_strMessage;
    std::string m_strCaption = "警告";
    int m_nOkOnly = 0;
    int m_nButtonStyle = 0;

    // Where the message is drawn, in client coordinates.
    platform::ui::Rect ShownTextRect() const { return shownTextRect_; }

protected:
    int OnCreate() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    bool OnInitDialog();
    // Taller than the template when the message needs more lines.
    int ExtraHeightForText() const;

    platform::ui::Window* parent_;  // Not owned.
    platform::ui::Rect shownTextRect_;
};
