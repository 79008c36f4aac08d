#pragma once
// The column-title dialog (template 156, "抬头设置"): which titles of a title
// set a view shows and in which order, exchanged with .tit files.
#include <cstdint>
#include <string>
#include <vector>

#include "common/controls/BitmapButton.h"
#include "lists/TitleSetFile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ListBox.h"

class CStockDlg : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 156;
    static constexpr uint32_t IDC_AVAILABLE = 1008;
    static constexpr uint32_t IDC_CHOSEN = 1009;
    static constexpr uint32_t IDC_ADD = 1339;
    static constexpr uint32_t IDC_REMOVE = 11002;
    static constexpr uint32_t IDC_ADD_ALL = 1012;
    static constexpr uint32_t IDC_REMOVE_ALL = 1011;
    static constexpr uint32_t IDC_UP = 1007;
    static constexpr uint32_t IDC_DOWN = 1010;
    static constexpr uint32_t IDC_SAVE = 1079;
    static constexpr uint32_t IDC_LOAD = 11004;

    explicit CStockDlg(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate StockDlgTemplate();

    // The chosen titles in display order: set before DoModal, read after OK.
    std::vector<std::string> m_listTitle;
    uint8_t m_nTitleType = TITLE_SET_QUOTE_LIST;

    void OnAdd();
    void OnRemove();
    void OnAddAll();
    void OnRemoveAll();
    void OnMoveUp();
    void OnMoveDown();
    void OnSaveTitles();
    void OnLoadTitles();
    // Fills the available list with the table titles not chosen.
    void FillAvailableTitles();
    platform::ui::ListBox& Available() { return m_wndAvailable; }
    platform::ui::ListBox& Chosen() { return m_wndChosen; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    void Move(int step);
    void TakeChosenOrder();

    platform::ui::ListBox m_wndAvailable;
    platform::ui::ListBox m_wndChosen;
    CBitmapButton m_OK;
    CBitmapButton m_Cancel;
    CBitmapButton m_Save;
    CBitmapButton m_Load;
    CBitmapButton m_Add;
    CBitmapButton m_Remove;
    CBitmapButton m_AddAll;
    CBitmapButton m_RemoveAll;
    CBitmapButton m_Up;
    CBitmapButton m_Down;
};

// The file request of the title and code-list files: the install folder,
// one filter and the suffix.
platform::ui::FileDialogRequest ListFileRequest(bool save, std::string filterName, const char* suffix);
// The list dialogs' background: the bottom bar and, only when it loads,
// `header` (a picture of IMAGE\DlgBkg) stretched over `band`.
void PaintListDialogBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& client, const char* header,
                               const platform::ui::Rect& band);
inline platform::ui::FileDialogRequest TitleFileRequest(bool save) { return ListFileRequest(save, "tit", "tit"); }
