#pragma once
// The alert set-up dialog "预警设置" (template 859): instruments picked by
// exchange or by a search into a chosen list, each with an up and a down
// threshold and a notify mode. It edits a working copy of the alerts: "应用"
// and OK store it in the alert list, "取消" leaves the list as it was at the
// last store.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "alerts/AlertRecord.h"
#include "common/controls/BitmapButton.h"
#include "common/controls/BitComboBox.h"
#include "common/controls/FreeList1.h"
#include "common/controls/SearchEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class CDlgWarnlist;
struct tagALL_CODE_INFO;

class CDlgWarnset : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 859;
    enum : uint32_t {
        IDC_CATEGORY = 1008, IDC_INSTRUMENTS = 1039, IDC_CHOSEN = 1031, IDC_ADD = 11002, IDC_REMOVE = 1044,
        IDC_ALL = 1042, IDC_CLEAR = 1032, IDC_UPONE = 1061, IDC_DOWNONE = 1060, IDC_SEARCH_TEXT = 1062,
        IDC_SEARCH = 1069, IDC_UP = 1435, IDC_DOWN = 1436, IDC_POPUP = 1438, IDC_SOUND = 1439, IDC_APPLY = 1437,
        IDC_EXPORT = 11004, IDC_IMPORT = 1105
    };
    static constexpr platform::ui::ColorRef kPromptColor = 0x969696;
    static constexpr const char* kCodeListHead = "/*/*/*/*/*/*/*/*/*/*/*/*/*/*";

    explicit CDlgWarnset(platform::ui::Window* parent = nullptr);
    ~CDlgWarnset() override;
    static platform::ui::DialogTemplate SetupTemplate();

    CDlgWarnlist* m_pAlertList = nullptr;   // Not owned: the opener's.
    std::vector<std::string> m_CodeList;    // parallel to the chosen list
    std::vector<tagALL_CODE_INFO*> m_Found; // the search results (not owned)
    std::vector<QX_STJUD> m_Working;        // the alerts being edited
    uint8_t m_cExchange = 0;
    std::string m_strUp = "0";
    std::string m_strDown = "0";
    bool m_bUpChanged = false;
    bool m_bDownChanged = false;
    bool m_bFilling = false;  // the dialog itself writes the threshold boxes
    QX_STJUD m_Alert = NewAlertRecord();

    // Whether the check list's item is marked chosen.
    bool IsMarked(int item) const;
    // The steps behind the buttons, for the dialog and its tests.
    void Search(const std::string& text);
    void AddAnchor(int item);
    void Remove();
    void SelectAll();
    void ClearAll();
    void MoveChosen(bool up);
    bool Apply();
    // The code-list file of the chosen codes; false when it cannot be written.
    bool ExportCodes(const std::string& path) const;
    // False when the first line is not the code-list head (the codes are read all the same).
    bool ImportCodes(const std::string& path);

    CBitComboBox m_wndCategory;
    // Multiple selection: each chosen instrument selected and marked.
    CFreeList1 m_wndInstruments;
    platform::ui::ListBox m_wndChosen;
    CSearchEdit m_wndSearch;
    // Grey while the prompt shows, black once the box had the focus.
    platform::ui::ColorRef m_crSearch = kPromptColor;
    // The arrows, search, apply, export, import, OK and cancel, in the template's order.
    std::array<CBitmapButton, 12> m_Buttons;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnOK() override;

private:
    bool IsSearchCategory() const;
    std::vector<tagALL_CODE_INFO*> CategoryInstruments() const;
    std::string ItemName(const tagALL_CODE_INFO& info) const;
    void FillInstruments();
    void FillChosen();
    void ShowValues(const std::string& code);
    void FillThresholds();
    void OnSearchFocus();
    void EnableThresholds();
    bool CheckThresholds();
    void Commit();
    int WorkingIndex(const std::string& code) const;
    void AddCode(const tagALL_CODE_INFO& info, const std::string& name);
    void Mark(int item, bool chosen);

    // The check list's records, one an item (the list never frees them).
    std::vector<std::unique_ptr<FREE_LIST_ITEM>> m_Records;
};

// Upper case of the ASCII letters only: the bytes of a GBK character stay.
std::string AsciiUpper(std::string_view text);
