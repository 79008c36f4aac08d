#pragma once
// The Hong Kong screen's pane 2: the five-level pane. A band with the best
// bid and ask prices, five levels a side with their quantity and second
// text, the summed quantity of each side coloured by how it moved, and the
// bid-to-ask ratio.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "feed/HongKongRecords.h"
#include "hkscreen/KelmPane.h"
#include "market/Records.h"

class CTree;

inline constexpr int kLevelCount = 5;

// One side's levels as the last block gave them.
struct LevelSide {
    std::array<int64_t, kLevelCount> quantities{};
    std::array<std::string, kLevelCount> quantityTexts;
    std::array<std::string, kLevelCount> countTexts;
    int64_t total = 0;
    int64_t previousTotal = 0;
    std::string totalText = "0";
};

// A level's quantity text: a number with an optional unit letter (K, M or B,
// either case); blanks after it are left out, an empty text counts 0.
int64_t ParseLevelQuantity(std::string_view text);
// A side's total in short form; the ask side has no B step.
std::string LevelTotalText(int64_t total, char side);
// "bid:ask" percentages, each rounded; "0:0" unless both totals are positive.
std::string LevelRatioText(int64_t bidTotal, int64_t askTotal);

class CSubKelmView2 : public CKelmPane {
public:
    void SetTreeNode(CTree* node);
    // One side's five quantity texts; 1.
    int SetLevelQuantities(const char (*quantities)[7], char side);
    // One side's five second texts; 1.
    int SetLevelCounts(const char (*counts)[5], char side);
    // The page's level font heights for a pane `width` pixels wide.
    void AdjustFonts(int width);

    const std::string& Code() const { return m_strCode; }
    const LevelSide& Bid() const { return m_Bid; }
    const LevelSide& Ask() const { return m_Ask; }
    float BestBid() const { return m_fBestBid; }
    float BestAsk() const { return m_fBestAsk; }
    const std::string& RatioText() const { return m_strRatio; }

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

private:
    LevelSide* SideOf(char side);
    void ReadSnapshot();
    platform::ui::LResult OnQuoteUpdate(platform::ui::WParam wParam);
    void DrawValues(platform::ui::DeviceContext& dc, int width, int height);

    std::string m_strCode;
    tagQUOTE_SNAPSHOT m_Snapshot{};
    float m_fBestBid = 0;
    float m_fBestAsk = 0;
    LevelSide m_Bid;
    LevelSide m_Ask;
    std::string m_strRatio;
};
