#pragma once
// The code-list editor (template 160, "选择商品"): an ordered list of
// instrument codes picked from an exchange's instruments or from search
// results, exchanged with .lst files. The caller fills m_listCode and takes
// it back after OK; the dialog stores nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/controls/BitmapButton.h"
#include "common/controls/FreeList1.h"
#include "common/controls/BitComboBox.h"
#include "common/controls/SearchEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ListBox.h"

struct tagALL_CODE_INFO;

// The candidate list: it tells whether a key other than the space bar is
// held, so that arrow keys move without adding.
class CCandidateList : public CFreeList1 {
public:
    bool MovingKeyHeld() const { return m_bKeyHeld; }

protected:
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    void OnKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags) override;

private:
    bool m_bKeyHeld = false;
};

class CAddStock : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 160;
    static constexpr uint32_t IDC_EXCHANGES = 1008;
    static constexpr uint32_t IDC_CANDIDATES = 1039;
    static constexpr uint32_t IDC_CHOSEN = 1031;
    static constexpr uint32_t IDC_ADD = 11002;
    static constexpr uint32_t IDC_REMOVE = 1044;
    static constexpr uint32_t IDC_ADD_ALL = 1042;
    static constexpr uint32_t IDC_REMOVE_ALL = 1032;
    static constexpr uint32_t IDC_UP = 1061;
    static constexpr uint32_t IDC_DOWN = 1060;
    static constexpr uint32_t IDC_SEARCH_TEXT = 1062;
    static constexpr uint32_t IDC_SEARCH = 1069;
    static constexpr uint32_t IDC_IMPORT = 1105;
    static constexpr uint32_t IDC_EXPORT = 11004;
    static constexpr platform::ui::ColorRef kPromptColor = 0x969696;
    static constexpr int kLimitedCodes = 3;

    explicit CAddStock(platform::ui::Window* parent = nullptr);
    ~CAddStock() override;
    static platform::ui::DialogTemplate AddStockTemplate();

    // The chosen codes in order: filled by the caller, returned to it.
    std::vector<std::string> m_listCode;
    // The instruments of the last search.
    std::vector<tagALL_CODE_INFO*> m_arrFound;
    uint8_t m_nExchangeId = 0;
    // 1 limits single adds to three codes and disables import and export.
    int32_t m_nMode = 0;
    platform::ui::ColorRef m_crInput = kPromptColor;

    void InitList3();
    void OnAddCode();
    void OnSelall3();
    void OnDeleteall();
    void OnRemove();
    void OnUpone();
    void OnDownone();
    void OnSearch();
    void OnSearchFocus();
    void OnSaveList();
    void OnLoadList();
    void OnSelchangeListsel();

    platform::ui::ComboBox& Exchanges() { return m_wndExchanges; }
    CCandidateList& Candidates() { return m_wndCandidates; }
    platform::ui::ListBox& Chosen() { return m_wndChosen; }
    platform::ui::Edit& SearchText() { return m_wndSearch; }
    // The checked flag of candidate `index`.
    bool IsCandidateChecked(int index) const;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnDestroy() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    struct Candidate {
        std::string code;
        std::string name;
    };
    void InitSelStock();
    void InitList12();
    bool Holds(const std::string& code) const;
    bool SearchShown() const;
    Candidate CandidateAt(int index) const;
    void AppendCode(const Candidate& candidate);
    void Move(int step);
    void ShowFound(int exchangeIndex, int place);
    void FreeCandidates();

    std::vector<std::unique_ptr<FREE_LIST_ITEM>> m_Records;
    std::vector<std::string> m_CandidateCodes;
    CBitComboBox m_wndExchanges;
    CCandidateList m_wndCandidates;
    platform::ui::ListBox m_wndChosen;
    CSearchEdit m_wndSearch;
    CBitmapButton m_OK;
    CBitmapButton m_Cancel;
    CBitmapButton m_Export;
    CBitmapButton m_Import;
    CBitmapButton m_Search;
    CBitmapButton m_Down;
    CBitmapButton m_Up;
    CBitmapButton m_Remove;
    CBitmapButton m_AddAll;
    CBitmapButton m_RemoveAll;
    CBitmapButton m_Add;
};

// The file request of the .lst dialogs.
platform::ui::FileDialogRequest CodeListFileRequest(bool save);
// A store code without its padding blanks.
std::string PlainCode(const char* code, size_t size);
