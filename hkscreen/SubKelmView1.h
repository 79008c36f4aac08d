#pragma once
// The Hong Kong screen's pane 1: the quote panel. A header band with the
// code, name, last price and change; 24 labelled rows, the first 16 alike
// for every instrument and the last 8 by its goods kind (share, warrant or
// bull/bear contract); a band with the goods record's free text.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "feed/HongKongRecords.h"
#include "hkscreen/KelmPane.h"
#include "hkscreen/KelmQuoteValues.h"
#include "market/Records.h"

class CTree;
class CDrawViewInfo;
class CPageColors;
class CStock;

inline constexpr int kPanelRowCount = 24;

class CSubKelmView1 : public CKelmPane {
public:
    enum Layout : int { kShareLayout = 0, kWarrantLayout = 1, kRecallLayout = 2 };

    CSubKelmView1();
    ~CSubKelmView1() override;

    void SetTreeNode(CTree* node);
    void SetShareData(const HK_SHARE_BLOCK& share);
    void SetWarrantData(const HK_WARRANT_BLOCK& warrant);
    void SetExtraText(const char* text);
    void SetExtraText2(const char* text);
    void SetTradingUnit(int unit);
    void SetWarrantText(const char* text);

    // WM_QUOTE_UPDATE of the panel's code: a fresh snapshot and every value
    // text rebuilt. Always 0.
    platform::ui::LResult OnQuoteUpdate(const char* code);

    // The computations over the panel's members and its node's series.
    void BuildSpreadTable();
    void FindPriceSteps();
    float GetAveragePrice();
    // The day series read and today's bar refreshed; the count the file gave.
    size_t LoadDayBars();
    kelm::HighLow GetRangeHighLow(int span, size_t stored);
    float GetDayAverage(int days, size_t stored);
    float GetStrengthIndex(int days);
    float GetLinkedPrice(const std::string& code);
    float GetPremium(char letter);
    float GetGearing();
    float GetMoneyness(char letter);
    void AdjustFonts(int width);

    const std::string& Code() const { return m_strCode; }
    const std::string& Name() const { return m_strName; }
    int CurrentLayout() const { return m_nLayout; }
    // Row k (1 to 24).
    const std::string& LeftText(int row) const { return m_strLeft[static_cast<size_t>(row - 1)]; }
    const std::string& RightText(int row) const { return m_strRight[static_cast<size_t>(row - 1)]; }
    const std::string& BottomText() const { return m_strBottom; }
    const std::vector<HK_SPREAD_ROW>& SpreadTable() const { return m_aSpread; }
    float BidStep() const { return m_fBidStep; }
    float AskStep() const { return m_fAskStep; }

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    void ResetValues();
    void ReadGoods();
    void ReadSnapshotValues();
    void BuildCommonRows(const CStock& cells);
    void BuildShareRows();
    void BuildWarrantRows();
    void BuildRecallRows();
    // Row 24: the type text and the expiry.
    void SetTypeRow();
    void SetRow(int row, std::string left, std::string right);
    void SetRight(int row, std::string right);
    void CopyCell(const CStock& cells, int field, std::string& text, bool evenEmpty) const;
    float PriceScale() const;
    CPageColors& Colours() const;
    void DrawFrame(platform::ui::DeviceContext& dc, int width, int height, float unit);
    void DrawValues(platform::ui::DeviceContext& dc, int width, int height, float unit);
    void DrawHeaderValues(platform::ui::DeviceContext& dc, int width, float unit, platform::ui::ColorRef colour);

    std::string m_strName;
    std::string m_strCode;
    std::string m_strUnderlying;  // blank-padded to six characters; empty for a share
    std::string m_strTickCode;    // the code whose live ticks the chart data holds
    tagQUOTE_SNAPSHOT m_Snapshot{};
    tagQUOTE_SNAPSHOT m_UnderlyingSnapshot{};
    int m_nLayout = kShareLayout;
    std::vector<HK_SPREAD_ROW> m_aSpread;
    std::array<std::string, kPanelRowCount> m_strLeft;
    std::array<std::string, kPanelRowCount> m_strRight;

    // From the previous close to the underlying price: what ResetValues clears.
    float m_fPrevClose = 0, m_fHigh = 0, m_fLow = 0, m_fAveragePrice = 0;
    float m_fIEP = 0, m_fIEV = 0, m_fBidStep = 0, m_fAskStep = 0;
    int m_nTradingUnit = 0;
    std::string m_strCurrency;
    float m_f52WeekHigh = 0, m_f52WeekLow = 0, m_f30DayHigh = 0, m_f30DayLow = 0;
    float m_f10DayAverage = 0, m_f50DayAverage = 0, m_fStrengthIndex = 0;
    float m_fPE = 0, m_fYield = 0, m_fEarnings = 0, m_fDividend = 0;
    float m_fShareCapital = 0, m_fMarketValue = 0;
    int m_nTradeCount = 0;
    float m_fSharesPerTrade = 0, m_fAmountPerTrade = 0;
    std::string m_strBottom = "-";
    char m_cType = 0;
    float m_fBaseValue = 0, m_fPremium = 0, m_fHedge = 0, m_fGearing = 0, m_fEffectiveGearing = 0;
    float m_fVolatility = 0, m_fConversionRatio = 0, m_fOutstanding = 0, m_fStrike = 0;
    std::string m_strTypeText;
    std::string m_strExpiry;
    float m_fMoneyness = 0, m_fCallPrice = 0, m_fLastPrice = 0, m_fChange = 0, m_fUnderlyingPrice = 0;

    CTree* m_pNode = nullptr;             // Not owned.
    CDrawViewInfo* m_pViewInfo = nullptr;  // Not owned: the node's chart data with its day bars and ticks.
    int16_t m_nDisplayDecimals = 0;
    float m_fBestBid = 0, m_fBestAsk = 0;
    double m_fTotalVolume = 0, m_fTotalAmount = 0;
};
