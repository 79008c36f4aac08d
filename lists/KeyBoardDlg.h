#pragma once
// The keyboard wizard: a small popup at the frame's bottom-right corner that
// lists the chart shortcuts, indicators, exchanges and instruments matching
// what the user types; Enter or a double click hands the chosen item to the
// frame in WM_KEYBOARD_WIZARD_RESULT.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/controls/ListBoxST.h"
#include "lists/CodeSearchIndex.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

// wParam the item; lParam 1. An instrument item travels as the message's
// block (freed with it whether or not the frame took it); the wizard's other
// items are borrowed.
inline constexpr uint32_t WM_KEYBOARD_WIZARD_RESULT = 0x1530;

#pragma pack(push, 1)
struct tagWIZARD_ITEM {
    enum Type : int32_t { kIndicator = 0, kExchange = 1, kInstrument = 2, kShortcut = 3 };
    int32_t type = 0;
    char key[32] = {};
    char display[64] = {};
    char match[32] = {};
    int32_t value = 0;
    char initials[64] = {};
};
#pragma pack(pop)
static_assert(sizeof(tagWIZARD_ITEM) == 200);

// The wizard's edit notes each key that arrives at it before the wizard
// translates the key: the key's own target, whatever the focus says.
class CWizardEdit : public platform::ui::Edit {
public:
    bool TakeKeyArrived() { return std::exchange(m_bKeyArrived, false); }

protected:
    bool PreTranslateMessage(const platform::ui::Message& message) override;

private:
    bool m_bKeyArrived = false;
};

class CKeyBoardDlg : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 551;
    static constexpr uint32_t IDC_CLOSE_PICTURE = 1528;
    static constexpr uint32_t IDC_WIZARD_EDIT = 1310;
    static constexpr uint32_t IDC_WIZARD_LIST = 1311;
    static constexpr uint32_t kCloseBitmap = 1218;
    // No instruments are listed while this section tab is the frame's.
    static constexpr int kSectionWithoutInstruments = 15;
    static constexpr platform::ui::ColorRef kBackgroundColor = platform::ui::Rgb(54, 54, 54);
    static constexpr int kAlpha = 245;

    static platform::ui::DialogTemplate MakeTemplate();

    CKeyBoardDlg();
    ~CKeyBoardDlg() override;

    void SetTarget(platform::ui::WindowHandle target) { m_hTarget = target; }
    bool HasTarget() const { return static_cast<bool>(m_hTarget); }
    void SetSectionSource(std::function<int()> currentSection) { m_CurrentSection = std::move(currentSection); }
    void SetCyclingTest(std::function<bool()> isCycling) { m_IsCycling = std::move(isCycling); }

    // The range's letter; a code up to 0xB0A0 gives its low byte; any other nothing.
    static std::string GetPYIndex(uint16_t code);
    static bool MatchKey(std::string_view key, std::string_view typed);
    // An instrument's code, its padding blanks aside, holds the typed text in any case.
    static bool MatchCode(std::string_view code, std::string_view typed);
    // The typed letters against the name's initials, one a character from its first.
    static bool MatchInitials(std::string_view name, std::string_view typed);

    void Search(std::string_view text);
    void ClearResults();
    // Every result's item in the list's order, the instruments' items made
    // now where they were not yet.
    std::vector<tagWIZARD_ITEM*> Results();
    const std::vector<std::unique_ptr<tagWIZARD_ITEM>>& Items() const { return m_Items; }
    CListBoxST& List() { return m_List; }
    platform::ui::Edit& EditBox() { return m_Edit; }
    // The frame's typing: the character becomes the whole text, the caret after it.
    void TypeCharacter(char character);
    // A key-down for the wizard, typed into its edit or into its list; true
    // when the key is eaten.
    bool TranslateKey(const platform::ui::Message& message, bool inEdit);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    bool PreTranslateMessage(const platform::ui::Message& message) override;
    void OnDestroy() override;

private:
    void MakeFixedItems();
    void OnChangeEdit();
    // The results and their instrument items given up; the list's rows stay.
    void ReleaseResults();
    void FullSearch(const std::string& text);
    void NarrowSearch(const std::string& text);
    // An item's place in the instruments' index: kNoEntry for the other items.
    static constexpr uint32_t kNoEntry = UINT32_MAX;
    // A result, a row of the list: a fixed item, or an instrument of the
    // index whose item is made when it is chosen or the results are asked
    // for. NOTE: a search's thousand matches are an entry each, not an item.
    struct Result {
        tagWIZARD_ITEM* item = nullptr;  // Not owned; null for an instrument not made yet.
        uint32_t entry = kNoEntry;
        // Handed over by Enter: the row stays, the result is no longer one.
        bool handedOver = false;
    };
    void Append(tagWIZARD_ITEM* item, uint32_t entry = kNoEntry);
    // Whether a narrowing keeps a result; `place` where the typed text was
    // found in its initials, npos when not there.
    bool KeepsItem(const Result& result, const CCodeSearchIndex::Typed& typed, bool byInitials,
                   size_t& place) const;
    // A zeroed instrument item, reused from an earlier search where one is spare.
    std::unique_ptr<tagWIZARD_ITEM> NewInstrumentItem();
    // The result's item, an instrument's made now where it was not yet; null
    // for one handed over.
    tagWIZARD_ITEM* ItemOf(Result& result);
    std::string RowText(const Result& result) const;
    void RefillList();
    bool IsCycling() const { return m_IsCycling && m_IsCycling(); }

    platform::ui::WindowHandle m_hTarget;
    // NOTE: an instrument's result is its entry in the index the full
    // search found it in (the index changes only in a full search, which
    // finds every result anew): a narrowing reads the entry's upper-cased
    // texts and lengths, and its item is made from the entry's texts.
    std::vector<Result> m_Results;
    std::vector<std::unique_ptr<tagWIZARD_ITEM>> m_Items;
    std::vector<std::unique_ptr<tagWIZARD_ITEM>> m_Shortcuts;
    // The instrument items made for the results, which own them.
    std::vector<std::unique_ptr<tagWIZARD_ITEM>> m_Instruments;
    // Instrument items no result holds any more, kept for the next search.
    std::vector<std::unique_ptr<tagWIZARD_ITEM>> m_SpareInstruments;
    CCodeSearchIndex m_Index;
    std::string m_strPrevious;
    std::string m_strEdit;
    CListBoxST m_List;
    CWizardEdit m_Edit;
    std::function<int()> m_CurrentSection;
    std::function<bool()> m_IsCycling;
};
