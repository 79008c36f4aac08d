#pragma once
// Which instruments the open views show, and in which data types: the quote
// codes are the subscription list, the per-type lists tell the history jobs
// which series are still on screen. The user-interface thread rebuilds it;
// history pool threads ask it, so every member runs under its lock.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Threads.h"

// One code of one view, with the data types it is shown in.
struct VIEW_CODE {
    std::string code;
    std::vector<int> dataTypes;
    void* view = nullptr;  // Not owned.
    uintptr_t window = 0;  // the view's window id
};

// A code of a per-type list, with the first view that showed it.
struct SHOWN_CODE {
    std::string code;
    void* view = nullptr;  // Not owned.
    uintptr_t window = 0;
};

enum class ShownGroup { Tick, Minute, Min30, Day, Time, Kind30 };

class CCurrentViewOfCode {
public:
    CCurrentViewOfCode() { Clear(); }
    virtual ~CCurrentViewOfCode() = default;

    // Replaces the collected view codes and, when there are any, rebuilds.
    void SetViewCodes(std::vector<VIEW_CODE> viewCodes);
    void Rebuild();
    // A code that stays subscribed without a view; 1 when added, 0 when present.
    int AddQuoteCode(const std::string& code);
    // 1 when the code is among the subscribed quote codes.
    int HasQuoteCode(const std::string& code) const;
    int HasTikCode(const std::string& code) const;
    int HasMinCode(const std::string& code) const;
    int HasMin30Code(const std::string& code) const;
    int HasDayCode(const std::string& code) const;
    void Clear();

    std::vector<std::string> QuoteCodes() const;
    // The collected view codes, each with the data types it is shown in.
    std::vector<VIEW_CODE> ViewCodes() const;
    std::vector<std::string> OldQuoteCodes() const;
    std::vector<SHOWN_CODE> Codes(ShownGroup group) const;
    std::vector<SHOWN_CODE> OldCodes(ShownGroup group) const;

private:
    struct GroupLists {
        std::vector<SHOWN_CODE> current;
        std::vector<SHOWN_CODE> old;
    };
    static constexpr int kGroupCount = 6;
    void RebuildLocked();
    int HasCode(ShownGroup group, const std::string& code) const;
    GroupLists& Lists(ShownGroup group) { return m_Groups[static_cast<int>(group)]; }
    const GroupLists& Lists(ShownGroup group) const { return m_Groups[static_cast<int>(group)]; }

    std::vector<VIEW_CODE> m_ViewCodes;
    std::vector<std::string> m_QuoteCodes;
    std::vector<std::string> m_OldQuoteCodes;
    // Tick, minute, 30-minute, day, time-sharing and data type 30.
    GroupLists m_Groups[kGroupCount];
    mutable platform::CriticalSection m_cs;
};

// The group a data type is followed in; false for types that are not (11 among them).
bool ShownGroupOf(int dataType, ShownGroup* group);
constexpr int kQuoteDataType = 17;

// The one set of the program, attached to the control object at start-up.
extern CCurrentViewOfCode g_CurrentViewOfCode;
