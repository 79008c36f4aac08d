#pragma once
// The save-page dialog (template 203, "另存为"): the name under which the
// shown page is saved as a user page, checked against the names the user
// may not take, and the new page put on the recent-page list.
#include <string>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class CSavePage : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 203;
    static constexpr uint32_t IDC_NAME = 1062;
    static constexpr uint32_t IDC_PAGES = 1008;
    static constexpr uint32_t IDC_SETTINGS = 1215;

    CSavePage();
    static platform::ui::DialogTemplate SavePageTemplate();

    // >= 0 when a market page list or a template outside the user folder
    // holds the name; -1 otherwise.
    static int NameExists(const std::string& name);
    // 1 when a file of the name and ".TPT" lies below `folder` (the user
    // folder left out); -1 otherwise.
    static int FindTemplateFile(const std::string& name, const std::string& folder);

    std::string m_strPageName;
    std::string m_strUpperName;
    int m_nSaved = 0;
    platform::ui::ListBox m_wndPages;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    // False, the dialog kept open, when the name is refused.
    bool AcceptName();
    // Puts the accepted name on the recent-page list; false when it is full.
    void RecordRecentPage();

    CBitmapButton m_OK;
    CBitmapButton m_Cancel;
};

// The skinned background of the page-template dialogs: `upper` over the
// band, the bottom bar over the bottom 38 pixels; neither without the bar.
void PaintPageDialogBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& client,
                               const char* upper, const platform::ui::Rect& band);
