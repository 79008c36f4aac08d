#pragma once
// The Hong Kong screen's pane 4: the broker queue pane. The two broker
// queues of the instrument, side 'B' on the left and side 'A' on the right,
// each up to 40 entries in four columns of ten rows under a header row.
// Entries are brokers (a four-digit id and a name) or spread markers; the
// tip names the broker under the pointer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/controls/MyToolTipCtrl.h"
#include "feed/HongKongRecords.h"
#include "hkscreen/KelmPane.h"

class CTree;

struct BrokerEntry {
    int position = 0;        // the token's index in the list text, or a filler's slot
    char brokerId[5] = {};   // empty for markers and fillers
    std::string text;        // the broker's name, a marker's whole token, empty for a filler
};

// One side's entries from a list text of `count` announced brokers; none
// when the count is above 40, the text empty or the side neither 'B' nor 'A'.
std::optional<std::vector<BrokerEntry>> ParseBrokerList(char side, int count, const char* list);
// True for a spread marker of that side: '-' on side 'B', '+' on side 'A'.
bool IsSpreadMarker(char side, const std::string& text);
// The tip of an entry: "id\r\nname" for a broker of a four-digit id, empty
// for a marker or a filler.
std::string BrokerTipText(const BrokerEntry& entry);

class CSubKelmView4 : public CKelmPane {
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 11;

    void SetTreeNode(CTree* node);
    void ChangeNode(CTree* node);
    void SetBrokerList(const char* code, char side, int count, const char* list);
    // The page's grid font height for a pane `width` pixels wide.
    void AdjustFonts(int width);

    const std::string& Code() const { return m_strCode; }
    const std::string& Name() const { return m_strName; }
    const std::vector<BrokerEntry>& SideB() const { return m_SideB; }
    const std::vector<BrokerEntry>& SideA() const { return m_SideA; }
    // The tip's text while it shows, else empty.
    std::string TipText() const;

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    void OnMouseLeave() override;

private:
    bool Bind(CTree* node);
    const BrokerEntry* EntryAt(platform::ui::Point point) const;
    void ShowTip(const std::string& text, platform::ui::Point point);
    void DrawHeader(platform::ui::DeviceContext& dc, int width, double rowHeight) const;
    void DrawSide(platform::ui::DeviceContext& dc, char side, double cellWidth, double rowHeight) const;
    void DrawColumnLines(platform::ui::DeviceContext& dc, int height, double cellWidth, double rowHeight) const;

    CTree* m_pNode = nullptr;  // Not owned: the page's.
    std::string m_strCode;
    std::string m_strName;
    CMyToolTipCtrl m_wndTip;
    std::vector<BrokerEntry> m_SideB;
    std::vector<BrokerEntry> m_SideA;
    float m_fWidth = 0;
    float m_fHeight = 0;
};
