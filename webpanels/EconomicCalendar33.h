#pragma once
// The calendar of the partner's data service: the day's events of a country
// and the published values of one indicator, each one GET whose reply is
// one line of UTF-8 JSON or JSON-P, cut by substring searches (the service's
// replies are cut this way, not read as JSON). The view lists a day's events
// of the country chosen with nine picture buttons and opens, for a clicked
// event, a line chart of its last published values.
// NOTE: no page type, command or page layout makes this view.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/controls/BitmapButton.h"
#include "common/controls/MyScrollBar1.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Font.h"
#include "platform/ui/Window.h"
#include "webpanels/PanelPicture.h"

// One published value of an indicator.
struct tagHistoryPoint {
    char szTime[16] = {};
    double dValue = 0;
    struct {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    } rcDot;
};
static_assert(sizeof(tagHistoryPoint) == 40);

// The text converted between two code pages (65001 UTF-8, 936 GBK); an
// empty text when it does not convert.
std::string ConvertCodePage(std::string_view text, int sourceCodePage, int targetCodePage);
// The quoted value of `key` in a record by the service's rule: the slice
// from after the key's closing quote and colon up to the next comma, between
// its first two quotes. nullopt when the key is missing; an empty value for
// a bare number, a value holding a comma or the record's last member.
std::optional<std::string> RecordValue(std::string_view record, std::string_view key);
// The data service's address, "http://host/" from server.ini [WEB SITES]
// DataPlatform; empty when none is set.
std::string DataServiceBase();
// The log lines of one request, each a format or null for none: before it
// (the address), on status 200 (the address), on another status (the status
// and the error code) and on a failed connection (the error code).
struct DataLineLogs {
    const char* opening = nullptr;
    const char* opened = nullptr;
    const char* badStatus = nullptr;
    const char* failed = nullptr;
};
// The first line of the reply to a GET of `address`, in GBK; empty on any
// failure, which is logged as `failureLog` with the error code when the
// connection fails.
std::string RequestDataLine(const std::string& address, const char* failureLog);
std::string RequestDataLine(const std::string& address, const DataLineLogs& logs);
// A font of the data service's views: a character height in pixels.
platform::ui::Font CharacterFont(const char* face, int height, int weight);
// The 2-pixel lines under the views' headers.
inline constexpr platform::ui::ColorRef kServiceLineColor = platform::ui::Rgb(150, 13, 9);

class CEconomicCalendar33 : public platform::ui::Window {
public:
    static constexpr int kRowHeight = 19;
    static constexpr int kCountries = 9;
    static constexpr float kMaxSentinel = -999999.0f;
    static constexpr float kMinSentinel = 999999.0f;
    static constexpr uint32_t kFirstCountryCommand = 61466;
    static constexpr uint32_t kCloseHistoryCommand = 61484;
    static constexpr uint32_t kHorzBarId = 114;
    static constexpr uint32_t kVertBarId = 115;
    static constexpr int kListTop = 63;
    static constexpr int kBarWidth = 10;

    CEconomicCalendar33();
    ~CEconomicCalendar33() override;

    void InitView();
    // Country k (0 to 8) chosen, as its button does.
    void OnReturn(int k);
    void OnCloseHistory();
    void OnVScroll(int code, int position);

    int Country() const { return m_nCountry; }
    int FirstRow() const { return m_nFirstRow; }
    int SelectedRow() const { return m_nSelRow; }
    int HotPoint() const { return m_nHotPoint; }
    const std::string& ColumnCode() const { return m_strColumnCode; }
    const std::string& HistoryTitle() const { return m_strHistoryTitle; }
    const platform::ui::Rect& DateRect() const { return m_rcDate; }
    CBitmapButton* CountryButton(int k) const { return m_pCountryButton[static_cast<size_t>(k)].get(); }
    CBitmapButton* CloseButton() const { return m_pCloseButton.get(); }
    const CMyScrollBar1& VertBar() const { return m_wndVertBar; }

    std::string RequestCalendar(int country) const;
    int RequestHistory(const std::string& columnCode, std::string& output) const;
    void ParseCalendar(const std::string& reply);
    static int BuildRowText(std::string& record);
    int ParseHistory(const std::string& reply);
    void ResetValueRange();

    std::string m_strDate;  // yyyymmdd
    std::vector<std::string> m_arRowText;
    std::vector<tagHistoryPoint> m_arHistory;
    float m_fMaxValue = kMaxSentinel;
    float m_fMinValue = kMinSentinel;
    int m_nContentHeight = 0;

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    bool OnMouseWheel(uint32_t flags, int delta, platform::ui::Point screenPoint) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    void CreateButtons();
    void SelectCountryButton(int k);
    void SetBarRange();
    void RedrawNow();
    void OpenHistory(int row);
    void ChooseDate(platform::ui::Point point);
    void PaintChart(platform::ui::DeviceContext& dc, int width, int listHeight);
    void PaintHover(platform::ui::DeviceContext& dc, int listHeight);

    platform::ui::Font m_fontDate;
    platform::ui::Font m_fontTitle;
    platform::ui::Font m_fontList;
    platform::ui::Font m_fontChart;
    platform::ui::Rect m_rcList;
    int m_nRowHeight = kRowHeight;
    std::optional<platform::ui::Bitmap> m_hBarSkin;
    uint8_t m_bShowHorzBar = 0;
    uint8_t m_bShowVertBar = 1;
    int m_nFirstRow = 0;
    int m_nSelRow = -1;
    int m_nHotPoint = -1;
    std::string m_strColumnCode;
    std::string m_strHistoryTitle;
    std::string m_strToday;  // yyyymmdd of the construction
    platform::ui::Rect m_rcDate;
    std::array<std::unique_ptr<CBitmapButton>, kCountries> m_pCountryButton;
    int m_nCountry = -1;
    int m_bForceReload = 0;
    std::unique_ptr<CBitmapButton> m_pCloseButton;
    CMyScrollBar1 m_wndHorzBar;
    CMyScrollBar1 m_wndVertBar;
    CPanelPicture m_Title{"IMAGE\\CEconomicCalendar33\\EC33.bmp"};
    // The weight pictures 1 to 3 of even rows, then of odd rows.
    std::array<CPanelPicture, 6> m_Stars;
};
