#pragma once
// The program's one message box: a skinned modal dialog (template 707) with
// the message, an OK button and, for a question, a Cancel button; the button
// pictures are 确定 / 取消 or 是 (Y) / 否 (N) by the button style.
#include <string>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"

class CDlgWarn1 : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 707;
    static constexpr uint32_t kShownTextId = 1371;
    static constexpr int kButtonWidth = 85;
    static constexpr int kButtonHeight = 24;
    static constexpr int kBottomBarHeight = 38;

    explicit CDlgWarn1(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate WarnTemplate();

    std::string m_strShown;
    CBitmapButton m_btnOK;
    CBitmapButton m_btnCancel;
    std::string m_strMessage;
    std::string m_strCaption = "警告";
    int m_nOkOnly = 0;
    int m_nButtonStyle = 0;

    // Where the message is shown, in client coordinates.
    platform::ui::Rect ShownTextRect() const;

protected:
    bool OnInitDialog() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    // The size the background pictures are made for, when they load.
    void FitToPictures();
    // Taller than the template when the message needs more lines.
    int ExtraHeightForText(int textWidth, int textHeight) const;
    void PlaceButtons();
};
