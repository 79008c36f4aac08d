#pragma once
// The Hong Kong screen's pane 5: the value pane. It shows the price block and
// nine labelled rows of one instrument, whose lower rows follow its goods
// kind (share, warrant, callable contract). It registers itself with the
// goods tables for its pair of codes and takes their share data blocks.
#include <cstdint>
#include <string>
#include <vector>

#include "feed/HongKongRecords.h"
#include "hkscreen/HKValueTexts.h"
#include "hkscreen/KelmPane.h"
#include "market/Records.h"
#include "platform/ui/Font.h"

class CTree;

class CSubKelmView5 : public CKelmPane {
public:
    CSubKelmView5();

    void ShowCodes(const char* shownCode, const char* secondCode);
    void Clear();

    // Font heights for a client width: title 14 and text 12 up to 169
    // pixels, 16 and 15 from 170; a width of 0 or less changes nothing.
    void AdjustFonts(int width);

    const std::string& Code() const { return m_strCode; }
    const std::string& Name() const { return m_strName; }
    int Kind() const { return m_nKind; }
    const std::string& LeftText(int row) const { return m_LeftTexts[static_cast<size_t>(row)]; }
    const std::string& RightText(int row) const { return m_RightTexts[static_cast<size_t>(row)]; }
    float LastPrice() const { return m_fLast; }
    float ChangeAmount() const { return m_fChange; }
    const std::vector<stock>& Bars() const { return m_Bars; }
    const platform::ui::Font& TitleFont() const;
    const platform::ui::Font& TextFont() const;

    // The highest high and lowest low above 0 of the last min(span, count - 1)
    // + 1 day bars (today's merged), in prices; 0 for what nothing gives.
    void GetRangeHighLow(int span, float& high, float& low);

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnDestroy() override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    void ResetValues();
    // False when the goods tables do not know the code.
    bool LoadGoods(const std::string& goodsCode);
    void TakeShareBlock(const HK_SHARE_BLOCK& share);
    void TakeWarrantBlock(const HK_WARRANT_BLOCK& warrant, bool contract);
    void UpdateSelf();
    platform::ui::LResult OnQuoteUpdate(const char* code);
    platform::ui::LResult OnHKData(int kind, const void* block);
    void ComputeNumbers(const tagQUOTE_SNAPSHOT& snapshot);
    void ComputeWarrantMeasures();
    float GetLinkedPrice();
    bool LoadDayBars();
    void MergeTodayBar();
    float ScaledPrice(int32_t raw) const;
    void DrawValues(platform::ui::DeviceContext& dc, int width, int rowHeight);
    platform::ui::ColorRef ComparedColour(const std::string& text) const;

    char m_szLinkedCode[10] = {};
    std::string m_strName;
    std::string m_strCode;
    int m_nKind = 0;
    int16_t m_nPriceScale = 0;
    tagQUOTE_SNAPSHOT m_Snapshot{};
    tagQUOTE_SNAPSHOT m_LinkedSnapshot{};
    std::string m_strDayFileCode = "000001";
    std::string m_strDayFileMarket = "SHSE";
    std::vector<stock> m_Bars;
    HKValueRowTexts m_LeftTexts;
    HKValueRowTexts m_RightTexts;
    HKValueNumbers m_Numbers;
    char m_cTypeLetter = 0;
    float m_fBaseValue = 0;
    float m_fLast = 0;
    float m_fChange = 0;
};
