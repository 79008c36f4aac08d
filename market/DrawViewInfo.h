#pragma once
// The data of one chart pane of a page: the instrument and its cycle, the bar
// and tick series loaded for it and the cycles built from them, the pane
// lists of its K-line and intraday layouts, the indicator blocks and the
// drawn objects. The chart view binds itself to it and reads and writes its
// fields directly; it outlives the views that show it.
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "market/CycleAggregation.h"
#include "market/DrawnObject.h"
#include "market/IndicatorBlocks.h"
#include "market/IndicatorId.h"
#include "market/Records.h"

#pragma pack(push, 1)
struct PANE_RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// One pane of a pane list. The model reads the indicator id and the lower
// edge of the pane's area; the rest is the chart view's.
struct PANE {
    int32_t m_nFlag;
    int32_t m_nExtra;
    int32_t m_nIndexId;  // the pane's IndicatorId
    PANE_RECT m_rcAlloc;
    PANE_RECT m_rcPlot;
    double m_dRangeMin;
    double m_dRangeMax;
    float m_fRangeScale;
};
#pragma pack(pop)
static_assert(sizeof(PANE) == 64);
static_assert(offsetof(PANE, m_nIndexId) == 8 && offsetof(PANE, m_rcAlloc) + offsetof(PANE_RECT, bottom) == 24);

// A price and the volume traded at it; the chart view fills the list.
struct PRICE_VOLUME {
    int32_t price;
    int64_t volume;
};

using TikSeries = std::vector<TIK>;

// The order of the derived series in m_apCycleBars.
enum CycleSlot {
    CYCLE_SLOT_MIN3,
    CYCLE_SLOT_MIN5,
    CYCLE_SLOT_MIN10,
    CYCLE_SLOT_MIN15,
    CYCLE_SLOT_MIN60,
    CYCLE_SLOT_MIN90,
    CYCLE_SLOT_MIN120,
    CYCLE_SLOT_MIN180,
    CYCLE_SLOT_MIN_N,
    CYCLE_SLOT_WEEK,
    CYCLE_SLOT_MONTH,
    CYCLE_SLOT_QUARTER,
    CYCLE_SLOT_YEAR,
    CYCLE_SLOT_COUNT
};

// An indicator's parameter file: its path below the install folder, its
// fields inside one chart in file order and the values each accepts.
struct IndicatorParameterFile {
    std::string path;
    std::vector<int32_t*> fields;
    std::vector<int32_t> minimum, maximum;
};

class CDrawViewInfo {
public:
    CDrawViewInfo();
    ~CDrawViewInfo();
    CDrawViewInfo(const CDrawViewInfo&) = delete;
    CDrawViewInfo& operator=(const CDrawViewInfo&) = delete;

    // A fresh chart of "000001": series emptied, derived series deleted,
    // parameter files read again. Panes, drawn objects, the market text and
    // the maps stay.
    void ResetViewInfo();
    // Deletes the drawn objects of both lists (of the second only those with a
    // draw kind of 0 or more) and empties the lists.
    void DeConstructGraph();

    // Puts an indicator into a pane of the K-line layout and makes it the
    // current pane. A layout of several panes whose pane 0 shows ticks or the
    // price averages first collapses to one pane. False, after the collapse,
    // when the index is not a pane; then nothing else changes.
    bool SetPaneIndicator(int index, int id);
    // Makes the K-line layout a single price pane and returns it.
    PANE* ResetMainPane();

    // Loading the base series from the series files.
    bool GetMinuteData(BarSeries* series, int cycle);
    bool GetTimeData();
    bool GetTikData();
    bool GetDayData();
    bool LoadMinuteFile(BarSeries* series, int cycle);
    bool LoadTimeFile();
    bool LoadTikFile();
    bool LoadDayFile();

    // Derived cycles; the caller owns the new series.
    std::unique_ptr<BarSeries> BuildMinuteCycleBars(const BarSeries* source, int cycle, int anyMinutes);
    std::unique_ptr<BarSeries> BuildPeriodBars(const BarSeries* source, int cycle);

    // Live data from the store's caches.
    void UpdateTikFromStore();
    void UpdateMinuteFromStore();
    void UpdateMin30FromStore();
    BarSeries* UpdateCycleFromStore(BarSeries* cycleBars, int minutes);
    void UpdateTimeFromStore();

    // The trading day and the live day bar.
    void LoadNightExchange();
    bool GetSessionOpenClose(int year, int month, int day, int hour, int minute, int second, int instrumentIndex,
                             int64_t& open, int64_t& close);
    void UpdateLastDayBar();
    void RefreshLastDayBar();
    // True while the last day bar is the one the quotes build, not the file's.
    bool LastDayBarIsLive() const;

    int32_t m_nCodeIndex = -1;
    uint8_t m_byViewState = 0;
    uint8_t m_abyViewData[20] = {};
    int32_t m_nViewCount1 = 0;
    int32_t m_nViewCount2 = 0;
    std::vector<std::string> m_astrText;
    void* m_pTextBlock = nullptr;  // Nothing fills it.
    // The text page's metrics in pixels (kept by the chart at each font
    // change): the average character width, the line height and the width
    // of 80 columns.
    int32_t m_nTextCharWidth = 0;
    int32_t m_nTextLineHeight = 0;
    int32_t m_nTextWidth = 0;
    std::vector<PANE> m_aPane;
    std::vector<PANE> m_aIntradayPane;
    int32_t m_nCurPane = -1;
    int32_t m_nCurIntradayPane = 0;
    std::map<int, std::string> m_mapNightExchange;
    std::array<std::unique_ptr<BarSeries>, CYCLE_SLOT_COUNT> m_apCycleBars;
    BarSeries* m_pCurBars = nullptr;  // Not owned.
    std::string m_strCode = "000001";
    int32_t m_nViewCode = -1;
    std::string m_strMarket;
    BarSeries m_aDayBars;
    int32_t m_nLiveDayBarDate = 0;  // yyyymmdd of the bar the quotes build; 0 for none
    BarSeries m_aMinBars;
    BarSeries m_aMin30Bars;
    BarSeries m_aTimeBars;
    TikSeries m_aTik;
    std::vector<PRICE_VOLUME> m_aPriceVolume;
    int16_t m_nViewShort = -1;
    int32_t m_nCycle = DATATYPE_DAY;
    int32_t m_nIntradayCycle = DATATYPE_TIME_SHARING;
    int64_t m_tLastFolded = 0;  // calendar seconds (WallSeconds) of the last folded base bar
    int64_t m_nLastFoldedVolume = 0;
    int64_t m_nLastFoldedAmount = 0;
    uint8_t m_byViewFlag0 = 0;
    int32_t m_nCurIndex = 0;
    int32_t m_nCurIntradayIndex = INDICATOR_PRICE_AVERAGES;
    int32_t m_nView1 = 0;
    int32_t m_nView2 = 0;
    int32_t m_nView3 = 0;
    int16_t m_nMarketNo = 0;
    int32_t m_nView4 = 0;
    int32_t m_nView5 = 0;
    int32_t m_nView6 = 127;
    int32_t m_nView7 = 127;
    float m_fView8 = 5.0f;
    uint8_t m_byView9 = 0;
    uint8_t m_byView10 = 1;
    uint8_t m_byView11 = 0;
    uint8_t m_byView12 = 1;
    uint8_t m_byView13 = 1;
    uint8_t m_byView14 = 0;
    int32_t m_nView15 = 2;
    int32_t m_nView16 = 0;

    uint8_t m_bMainMADirty = 1;
    INDEX_LINE m_IndexMA[6];
    INDEX_MACD m_IndexMACD;
    INDEX_LINES<2> m_IndexVOL;
    INDEX_DMI m_IndexDMI;
    INDEX_RSI m_IndexRSI;
    INDEX_MTM m_IndexMTM;
    INDEX_WMS m_IndexWMS;
    INDEX_KDJ m_IndexKDJ;
    INDEX_KD m_IndexKD;
    INDEX_BIAS m_IndexBIAS;
    INDEX_BAND m_IndexBOLL;
    INDEX_BAND m_IndexBLJTD;
    INDEX_BB m_IndexBB;
    INDEX_LINES<2> m_IndexCASH;
    INDEX_VRSI m_IndexVRSI;
    INDEX_MABIAS m_IndexMABIAS;
    INDEX_MABIAS m_IndexMAVBIAS;
    INDEX_LINE m_IndexHOTPOINT;
    INDEX_LINE m_IndexOSC;
    INDEX_LINE m_IndexZYPPrice;
    INDEX_LINE m_IndexZYPVolume;
    INDEX_LINE m_IndexSMI;
    INDEX_LINE m_IndexSM;
    INDEX_CHO m_IndexCHO;
    INDEX_MIKE m_IndexMIKE;
    INDEX_MASS m_IndexMASS;
    INDEX_DK m_IndexDK;
    INDEX_LINES<2> m_IndexEXPMA;
    INDEX_LINES<5> m_IndexCDP;
    INDEX_LINE m_IndexTAPI;
    INDEX_TOWER m_IndexTOWER;
    INDEX_LINE m_IndexSAR;
    INDEX_LINES<2> m_IndexBBI;
    INDEX_LINES<2> m_IndexOBV;
    INDEX_LINES<2> m_IndexPSY;
    INDEX_LINES<2> m_IndexARBR;
    INDEX_LINES<2> m_IndexVR;

    int32_t m_nView17 = 0;
    std::list<CDrawnObject*> m_lstGraph;   // Owned.
    std::list<CDrawnObject*> m_lstGraph2;  // Owned when the draw kind is 0 or more.
    int32_t m_nView18 = 0;
    int32_t m_nView19 = 0;
    int32_t m_nView20 = 0;

    // The parameter file of an indicator id, with its fields inside this
    // chart in file order and the values each accepts; none for an id
    // without a file.
    std::optional<IndicatorParameterFile> ParameterFileOf(int id);

private:
    enum class ParameterDefaults { Construction, Reset };
    void ReadParameterFiles(ParameterDefaults defaults);
    void ResetFoldState();
    AmountRule AmountRuleOfCode() const;
    void CollapseToOnePane();
    bool StartsNewTradingDay(const stock& last, const stock& arrived) const;
    void FillSessionMinutes(const stock& from, const stock& to);
};
