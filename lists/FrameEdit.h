#pragma once
// The side bar's code entry box: every key release searches the instrument
// universe for the typed short name, pinyin initials, part of a full name or
// a two- or four-digit number, and refills the drop list below it; Enter
// hands the chosen instrument's code to the frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "lists/CodeSearchIndex.h"
#include "platform/ui/Edit.h"

class CFrameList;
struct tagALL_CODE_INFO;

// What the box and its list ask of the main frame.
struct FrameEditLinks {
    std::function<bool()> isAutoCycling;
    std::function<bool()> isSideBarVisible;
    // Hides the side bar and lays the frame out again.
    std::function<void()> hideSideBar;
    std::function<void(const std::string& code)> addStock;
};

class CFrameEdit : public platform::ui::Edit {
public:
    static constexpr size_t kMostShownRows = 45;
    static constexpr size_t kMatchedBytes = 6;

    void SetLinks(FrameEditLinks links) { m_Links = std::move(links); }
    FrameEditLinks& Links() { return m_Links; }
    void SetDropList(CFrameList* list) { m_pList = list; }

    // The range's letter, or the byte itself below 0x80, else nothing.
    static std::string GetPYIndex(uint16_t code);
    // The initials of every name nameofid.set gives for the number, in file order.
    static std::string GetNameInitials(int number);
    // Two or four characters with at least one digit.
    static bool IsIdNumber(std::string_view text);
    // Appends the matches to the rows; narrows the previous matches while the
    // text grows, else searches the whole store.
    void SearchCode(std::string_view text);
    // The number shortcut: the nameofid.set initials of the digits, two letters at a time.
    void SearchIdNumber(std::string_view text);
    void ClearRows();
    // Enter: the chosen row's code to the frame, the box emptied.
    void ChooseRow(int row);

    // The rows of the drop list, all four in the same order.
    std::vector<std::string> m_RowNames;
    std::vector<int> m_RowIndexes;
    std::vector<int> m_RowExchanges;
    std::vector<std::string> m_RowCodes;
    // The exchange id of each row of the side bar's exchange list.
    std::vector<int> m_ExchangeIds;
    std::string m_strPrevious;
    std::vector<tagALL_CODE_INFO*> m_PreviousResults;  // Not owned: the store's.

protected:
    void OnKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    bool PreTranslateMessage(const platform::ui::Message& message) override;

private:
    bool IsCycling() const { return m_Links.isAutoCycling && m_Links.isAutoCycling(); }
    void AddRow(tagALL_CODE_INFO* info, int index, std::vector<tagALL_CODE_INFO*>& results);
    void FullSearch(const std::string& text, std::vector<tagALL_CODE_INFO*>& results);
    void NarrowSearch(const std::string& text, std::vector<tagALL_CODE_INFO*>& results);
    void ShowRows();

    FrameEditLinks m_Links;
    CFrameList* m_pList = nullptr;  // Not owned.
    std::unordered_set<std::string> m_RowCodeSet;  // The codes of m_RowCodes.
    CCodeSearchIndex m_Index;
};
